#pragma once
// What a terminal too small for the 80 x 25 screen shows instead of it.

#include <optional>
#include <string>

#include "platform/host/terminal/terminal_session.h"

namespace vantro {

inline constexpr char kResizeRequest[] = "\033[8;25;80t";

// True when the whole screen fits; an unknown size is taken to fit.
bool screen_fits(const std::optional<TerminalSize>& size);

// Bytes that clear the terminal and say, within its `size`, which size is needed.
std::string size_notice(TerminalSize size);

}  // namespace vantro
