#pragma once
// Conversion between UTF-8 and Shift-JIS (code page 932), exactly as glibc's iconv converts,
// through tables made from it when the program is built; and from UTF-16, through iconv itself.

#include <optional>
#include <string>
#include <string_view>

namespace vantro {

// Converts UTF-8 text to CP932; nothing when a character has no CP932 form.
std::optional<std::string> utf8_to_cp932(std::string_view utf8);

// Converts one CP932 character (one byte, or a lead and a trail byte) to UTF-8;
// nothing when CP932 cannot decode it or it decodes to a private-use character.
std::optional<std::string> cp932_char_to_utf8(std::string_view character);

// The same as a view of the conversion table, which lives as long as the program; empty when
// there is no such character. For callers that look characters up often, such as a screen
// painted cell by cell.
std::string_view cp932_char_utf8_view(std::string_view character);

// Converts UTF-16 of the given byte order (without a byte order mark) to UTF-8; nothing when it
// is not whole UTF-16.
std::optional<std::string> utf16_to_utf8(std::string_view utf16, bool little_endian);

}  // namespace vantro
