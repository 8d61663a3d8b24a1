#include "platform/host/terminal/cell_glyph.h"

#include <cstdint>
#include <string_view>

#include "platform/cp932.h"
#include "platform/text_width.h"

namespace vantro {
namespace {

constexpr std::string_view kNarrowPlaceholder = "?";
constexpr std::string_view kWidePlaceholder = "\xEF\xBC\x9F";  // U+FF1F FULLWIDTH QUESTION MARK

struct CodeRange {
  char32_t first;
  char32_t last;
};

// Half-width katakana: narrow in every terminal.
constexpr CodeRange kHalfwidthKatakana = {0xFF61, 0xFF9F};

// The one code point of a UTF-8 character of up to three bytes (CP932 stays in the BMP).
char32_t code_point_of(std::string_view utf8) {
  const auto byte = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<std::uint8_t>(utf8[i]));
  };
  switch (utf8.size()) {
    case 1:
      return byte(0);
    case 2:
      return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
      return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
      return 0;
  }
}

bool in(const CodeRange& range, char32_t c) { return c >= range.first && c <= range.last; }

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

Glyph placeholder(int columns) {
  return columns == 2 ? Glyph{kWidePlaceholder, 2, true} : Glyph{kNarrowPlaceholder, 1, true};
}

Glyph single_glyph(std::uint8_t byte) {
  const char raw = static_cast<char>(byte);
  const std::string_view utf8 = cp932_char_utf8_view(std::string_view(&raw, 1));
  if (byte >= 0x20 && byte < 0x7F) return Glyph{utf8, 1, true};
  // Only ASCII and half-width katakana are one column everywhere; anything else in one cell
  // could spill into the next one.
  if (utf8.empty() || !in(kHalfwidthKatakana, code_point_of(utf8))) return placeholder(1);
  return Glyph{utf8, 1, true};
}

Glyph double_glyph(std::uint8_t lead, std::uint8_t trail) {
  const char raw[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  const std::string_view utf8 = cp932_char_utf8_view(std::string_view(raw, 2));
  if (utf8.empty()) return placeholder(2);
  const char32_t c = code_point_of(utf8);
  if (is_control(c)) return placeholder(2);
  return Glyph{utf8, 2, always_wide(c)};
}

}  // namespace

Glyph cell_glyph(const Cell& cell, bool room_for_trail) {
  switch (cell.kind) {
    case CellKind::single:
      return single_glyph(cell.first);
    case CellKind::lead:
      return room_for_trail ? double_glyph(cell.first, cell.second) : placeholder(1);
    case CellKind::trail:
      break;
  }
  return placeholder(1);
}

}  // namespace vantro
