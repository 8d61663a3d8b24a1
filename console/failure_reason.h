#pragma once
// Why a file operation failed, in words the user reads on the screen.

#include <string>

namespace vantro {

// The reason for an errno value (or kFileTooShort ...) as CP932 text.
std::string failure_reason(int error);

}  // namespace vantro
