#pragma once
// A small model of a VT terminal for renderer tests: the sequences the renderer sends, and
// East Asian Ambiguous characters one column wide or two, as the two kinds of terminal do.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp932.h"
#include "platform/host/cell_glyph.h"
#include "platform/screen/grid.h"

namespace vantro::test {

class FakeTerminal {
 public:
  struct Cell {
    std::string text = " ";  // "" for the right half of a two-column character
    int background = 49;     // SGR code of the background colour
  };

  explicit FakeTerminal(bool ambiguous_wide) : ambiguous_wide_(ambiguous_wide) {}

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
          for (Cell& c : cells_) c = Cell{" ", background_};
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
        background_ = (first == 41 || first == 44) ? first : 49;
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
    if (target.text.empty() && column > 1) cell(row, column - 1) = Cell{" ", background_};
    if (!target.text.empty() && column < kScreenColumns && cell(row, column + 1).text.empty()) {
      cell(row, column + 1) = Cell{" ", background_};
    }
    target = Cell{" ", background_};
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
    cell(row_, column_) = Cell{std::string(utf8), background_};
    if (width == 2) cell(row_, column_ + 1) = Cell{"", background_};
    column_ += width;
    if (column_ > kScreenColumns) {
      column_ = kScreenColumns;
      pending_wrap_ = true;
    }
  }

  bool ambiguous_wide_;
  std::vector<Cell> cells_ = std::vector<Cell>(kScreenRows * kScreenColumns);
  int row_ = 1;
  int column_ = 1;
  bool pending_wrap_ = false;
  bool cursor_visible_ = true;
  int background_ = 49;
  int controls_ = 0;
  int wraps_ = 0;
};

// The first difference between what `terminal` shows and `grid`, or "" when it shows the grid:
// each character at its grid column, nothing in the cells it leaves free but blanks.
inline std::string difference(const FakeTerminal& terminal, const Grid& grid) {
  static constexpr int kBackground[] = {49, 44, 41};  // Tint none, blue, red
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const vantro::Cell& cell = grid.at(row, column);
      const auto& shown = terminal.at(row, column);
      const std::string where = std::to_string(row) + ";" + std::to_string(column) + ": ";
      if (shown.background != kBackground[static_cast<int>(cell.tint)]) {
        return where + "background " + std::to_string(shown.background);
      }
      if (cell.kind == CellKind::trail) {
        if (shown.text != "" && shown.text != " ") return where + "trail shows " + shown.text;
        continue;
      }
      const Glyph glyph = cell_glyph(cell, column < kScreenColumns);
      if (shown.text != glyph.utf8)
        return where + "shows '" + shown.text + "' for '" + glyph.utf8 + "'";
    }
  }
  if (terminal.row() != grid.cursor_row || terminal.column() != grid.cursor_column) {
    return "cursor at " + std::to_string(terminal.row()) + ";" + std::to_string(terminal.column());
  }
  if (terminal.cursor_visible() != grid.cursor_visible) return "cursor visibility";
  return "";
}

}  // namespace vantro::test
