#include "platform/text_width.h"

#include <cstddef>
#include <cstdint>

namespace vantro {
namespace {

struct CodeRange {
  char32_t first;
  char32_t last;
};

// The East Asian Wide and Fullwidth blocks, in ascending order; everything else CP932 holds as a
// double-byte character (Greek, Cyrillic, box drawing, circled digits, most symbols) is Ambiguous.
constexpr CodeRange kAlwaysWide[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF}, {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F}, {0xFF01, 0xFF60}, {0xFFE0, 0xFFE6},
};

}  // namespace

bool always_wide(char32_t code_point) {
  // The ranges ascend: a code point below one is in none of those after it.
  for (const CodeRange& range : kAlwaysWide) {
    if (code_point < range.first) return false;
    if (code_point <= range.last) return true;
  }
  return false;
}

int display_width(std::string_view utf8) {
  int width = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<std::uint8_t>(utf8[at]);
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length && at + i < utf8.size(); ++i) {
      cp = (cp << 6) | (static_cast<std::uint8_t>(utf8[at + i]) & 0x3F);
    }
    at += length;
    width += always_wide(cp) ? 2 : 1;
  }
  return width;
}

}  // namespace vantro
