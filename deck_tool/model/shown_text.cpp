#include "deck_tool/model/shown_text.h"

#include <cstdio>
#include <optional>

#include "platform/utf8.h"

namespace vantro::deck {

namespace {

struct CodeRange {
  char32_t first;
  char32_t last;
};

// C1 controls, then the bidirectional controls and marks and the invisible format characters
// (zero-width spaces and joiners, line and paragraph separators, word joiners, the BOM).
constexpr CodeRange kEscaped[] = {
    {0x0080, 0x009F}, {0x061C, 0x061C}, {0x200B, 0x200F}, {0x2028, 0x202E},
    {0x2060, 0x206F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB},
};

bool escaped(char32_t c) {
  for (const CodeRange& range : kEscaped) {
    if (c >= range.first && c <= range.last) return true;
  }
  return false;
}

std::string hex(const char* format, unsigned value) {
  char out[16];
  std::snprintf(out, sizeof out, format, value);
  return out;
}

}  // namespace

std::string shown(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 1;
    const std::optional<char32_t> c = utf8_code_point(text.substr(at), length);
    if (!c || *c < 0x20 || *c == 0x7F) {
      out += hex("\\x%02X", static_cast<unsigned char>(text[at]));
    } else if (escaped(*c)) {
      out += hex("\\u%04X", static_cast<unsigned>(*c));
    } else {
      out.append(text, at, length);
    }
    at += length;
  }
  return out;
}

}  // namespace vantro::deck
