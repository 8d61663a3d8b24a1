#pragma once
// The program's last message, shown on the user's terminal after it has been given back.

#include <string>
#include <string_view>

namespace vantro {

// `cp932` as UTF-8 text for stderr, ending in one line feed; "" when there is no message.
// Nothing in it can drive the terminal: control codes other than the line feed are dropped,
// and bytes that do not decode show as "?".
std::string parting_text(std::string_view cp932);

}  // namespace vantro
