#pragma once
// Telling a UTF-8 file from a Shift-JIS one, and reading UTF-8 text a character at a time.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantro {

// True when `bytes` start with a UTF-8 byte order mark, or hold non-ASCII text that is all
// well-formed UTF-8. Japanese Shift-JIS text almost never is: its lead bytes 0x81-0x9F and
// its half-width katakana cannot start a UTF-8 sequence.
bool is_utf8_text(std::string_view bytes);

// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, char32_t cp);

// The code point of the well-formed UTF-8 character (shortest form, no surrogate, at most
// U+10FFFF) at the start of `s`, and its length in bytes; nothing, with length 1, when `s`
// starts with no such character.
std::optional<char32_t> utf8_code_point(std::string_view s, std::size_t& length);

}  // namespace vantro
