#pragma once
// A small model of a VT terminal for renderer tests: the sequences the renderer sends, the
// text and background colour of every cell, and East Asian Ambiguous characters one column
// wide or two, as the two kinds of terminal do.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp932.h"
#include "platform/host/terminal/cell_glyph.h"
#include "platform/screen/grid.h"
#include "tests/platform/terminal_palette.h"

namespace vantro::test {

class FakeTerminal {
 public:
  struct Cell {
    std::string text = " ";  // "" for the right half of a two-column character
    Colour text_colour;
    Colour background;
  };

  // `palette_256`: the terminal takes colours 16 to 255 ("38;5;n", "48;5;n"); without it, it
  // knows only the first 16 and passes over those sequences whole.
  explicit FakeTerminal(bool ambiguous_wide, bool palette_256 = true)
      : ambiguous_wide_(ambiguous_wide), palette_256_(palette_256) {}

  void feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto c = static_cast<std::uint8_t>(bytes[i]);
      if (c == 0x1B) {
        i = escape(bytes, i);
      } else if (c < 0x20) {
        ++controls_;
        ++i;
      } else {
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        put(bytes.substr(i, length));
        i += length;
      }
    }
  }

  const Cell& at(int row, int column) const {
    return cells_[(row - 1) * kScreenColumns + column - 1];
  }
  int row() const { return row_; }
  int column() const { return column_; }
  bool cursor_visible() const { return cursor_visible_; }
  int controls() const { return controls_; }
  int wraps() const { return wraps_; }

 private:
  Cell& cell(int row, int column) { return cells_[(row - 1) * kScreenColumns + column - 1]; }

  std::size_t escape(std::string_view bytes, std::size_t i) {
    // Only CSI sequences are sent: parameters, then one final byte.
    i += 2;
    std::string parameters;
    while (i < bytes.size() && (bytes[i] < 0x40 || bytes[i] > 0x7E)) parameters += bytes[i++];
    const char final = i < bytes.size() ? bytes[i] : '\0';
    const std::vector<int> numbers = numbers_of(parameters);
    const int first = numbers.empty() ? 0 : numbers[0];
    switch (final) {
      case 'H':
        row_ = numbers.size() > 0 && numbers[0] > 0 ? numbers[0] : 1;
        column_ = numbers.size() > 1 && numbers[1] > 0 ? numbers[1] : 1;
        pending_wrap_ = false;
        break;
      case 'J':
        if (first == 2) {
          for (Cell& c : cells_) c = blank_cell();
        }
        break;
      case 'K':
        for (int c = column_; c <= kScreenColumns; ++c) blank(row_, c);
        break;
      case 'X':
        for (int c = column_; c < column_ + std::max(first, 1) && c <= kScreenColumns; ++c) {
          blank(row_, c);
        }
        break;
      case 'm':
        attributes(numbers);
        break;
      case 'h':
      case 'l':
        if (parameters == "?25") cursor_visible_ = final == 'h';
        break;
      default:
        break;
    }
    return i + 1;
  }

  // Select graphic rendition: the colours, as xterm-compatible terminals take them.
  void attributes(const std::vector<int>& numbers) {
    if (numbers.empty()) text_colour_ = background_ = Colour{};
    for (std::size_t k = 0; k < numbers.size(); ++k) {
      const int n = numbers[k];
      if (n == 0) {
        text_colour_ = background_ = Colour{};
      } else if (n >= 30 && n <= 37) {
        text_colour_ = Colour{n - 30};
      } else if (n >= 90 && n <= 97) {
        text_colour_ = Colour{n - 90 + 8};
      } else if (n == 39) {
        text_colour_ = Colour{};
      } else if (n >= 40 && n <= 47) {
        background_ = Colour{n - 40};
      } else if (n >= 100 && n <= 107) {
        background_ = Colour{n - 100 + 8};
      } else if (n == 49) {
        background_ = Colour{};
      } else if ((n == 38 || n == 48) && k + 2 < numbers.size() && numbers[k + 1] == 5) {
        if (palette_256_) (n == 38 ? text_colour_ : background_) = Colour{numbers[k + 2]};
        k += 2;
      }
    }
  }

  Cell blank_cell() const { return Cell{" ", text_colour_, background_}; }

  static std::vector<int> numbers_of(std::string_view parameters) {
    std::vector<int> numbers;
    int value = 0;
    bool any = false;
    for (const char c : parameters) {
      if (c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        any = true;
      } else if (c == ';') {
        numbers.push_back(any ? value : 0);
        value = 0;
        any = false;
      }
    }
    if (any || !numbers.empty()) numbers.push_back(any ? value : 0);
    return numbers;
  }

  int width_of(std::string_view utf8) const {
    const auto b0 = static_cast<std::uint8_t>(utf8[0]);
    if (b0 < 0x80) return 1;
    char32_t code = 0;
    if (utf8.size() == 2) code = ((b0 & 0x1Fu) << 6) | (static_cast<std::uint8_t>(utf8[1]) & 0x3Fu);
    if (utf8.size() == 3) {
      code = ((b0 & 0x0Fu) << 12) | ((static_cast<std::uint8_t>(utf8[1]) & 0x3Fu) << 6) |
             (static_cast<std::uint8_t>(utf8[2]) & 0x3Fu);
    }
    if (always_wide(code)) return 2;
    if (code >= 0xFF61 && code <= 0xFF9F) return 1;
    return ambiguous_wide_ ? 2 : 1;
  }

  // Overwriting either half of a two-column character blanks the whole of it, as xterm does.
  void blank(int row, int column) {
    Cell& target = cell(row, column);
    if (target.text.empty() && column > 1) cell(row, column - 1) = blank_cell();
    if (!target.text.empty() && column < kScreenColumns && cell(row, column + 1).text.empty()) {
      cell(row, column + 1) = blank_cell();
    }
    target = blank_cell();
  }

  void put(std::string_view utf8) {
    const int width = width_of(utf8);
    if (pending_wrap_ || column_ + width - 1 > kScreenColumns) {
      ++wraps_;  // the renderer never lets the terminal wrap
      column_ = 1;
      row_ = std::min(row_ + 1, kScreenRows);
      pending_wrap_ = false;
    }
    for (int c = column_; c < column_ + width; ++c) blank(row_, c);
    cell(row_, column_) = Cell{std::string(utf8), text_colour_, background_};
    if (width == 2) cell(row_, column_ + 1) = Cell{"", text_colour_, background_};
    column_ += width;
    if (column_ > kScreenColumns) {
      column_ = kScreenColumns;
      pending_wrap_ = true;
    }
  }

  bool ambiguous_wide_;
  bool palette_256_;
  std::vector<Cell> cells_ = std::vector<Cell>(kScreenRows * kScreenColumns);
  int row_ = 1;
  int column_ = 1;
  bool pending_wrap_ = false;
  bool cursor_visible_ = true;
  Colour text_colour_;
  Colour background_;
  int controls_ = 0;
  int wraps_ = 0;
};

// The colours a cell of each tint shows on a terminal of 256 colours: the terminal's own for
// none, else white text on the cube's dark blue, red and magenta.
struct TintColours {
  Colour text;
  Colour background;
};
inline constexpr TintColours kTintColours[] = {
    {{}, {}}, {{231}, {18}}, {{231}, {88}}, {{231}, {90}}};

inline const TintColours& tint_colours(Tint tint) {
  return kTintColours[static_cast<std::size_t>(tint)];
}

// The first difference between what `terminal` shows and `grid`, or "" when it shows the grid:
// each character at its grid column in its tint's colours, nothing in the cells it leaves free
// but blanks.
inline std::string difference(const FakeTerminal& terminal, const Grid& grid) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const vantro::Cell& cell = grid.at(row, column);
      const auto& shown = terminal.at(row, column);
      const std::string where = std::to_string(row) + ";" + std::to_string(column) + ": ";
      const TintColours& colours = tint_colours(cell.tint);
      if (shown.background != colours.background) {
        return where + "background " + std::to_string(shown.background.index);
      }
      if (shown.text_colour != colours.text && !shown.text.empty() && shown.text != " ") {
        return where + "text colour " + std::to_string(shown.text_colour.index);
      }
      if (cell.kind == CellKind::trail) {
        if (shown.text != "" && shown.text != " ") return where + "trail shows " + shown.text;
        continue;
      }
      const Glyph glyph = cell_glyph(cell, column < kScreenColumns);
      if (shown.text != glyph.utf8)
        return where + "shows '" + shown.text + "' for '" + std::string(glyph.utf8) + "'";
    }
  }
  if (terminal.row() != grid.cursor_row || terminal.column() != grid.cursor_column) {
    return "cursor at " + std::to_string(terminal.row()) + ";" + std::to_string(terminal.column());
  }
  if (terminal.cursor_visible() != grid.cursor_visible) return "cursor visibility";
  return "";
}

}  // namespace vantro::test
