#pragma once
// The 80 x 25 text screen as a grid of cells: what the console shows, in Shift-JIS bytes.

#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>

namespace vantro {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// A double-width character fills a lead cell (holding both bytes) and the trail cell after it.
// A trail cell holds no bytes of its own (first ' ', second 0); only a lead cell has a second.
enum class CellKind : std::uint8_t { single, lead, trail };

// Background tint of a cell: the IBM background colour or the PC-98 graphics dots behind it.
enum class Tint : std::uint8_t { none, blue, red, magenta };

// The tint of a BIOS background colour: 1 is blue, 5 magenta, others none.
constexpr Tint tint_of_colour(std::uint8_t colour) {
  return colour == 1 ? Tint::blue : colour == 5 ? Tint::magenta : Tint::none;
}

struct Cell {
  std::uint8_t first = ' ';  // single byte, or the lead byte of a double-width character
  std::uint8_t second = 0;   // the trail byte of a double-width character (lead cells only)
  CellKind kind = CellKind::single;
  Tint tint = Tint::none;

  // One comparison of the four bytes: the renderer compares every cell of a changed row.
  friend constexpr bool operator==(const Cell& a, const Cell& b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
  }
};
static_assert(sizeof(Cell) == sizeof(std::uint32_t) &&
              std::has_unique_object_representations_v<Cell>);

struct Grid {
  std::array<Cell, std::size_t{kScreenRows} * kScreenColumns> cells{};
  int cursor_row = 1;     // 1-based
  int cursor_column = 1;  // 1-based
  bool cursor_visible = true;

  Cell& at(int row, int column) { return cells[(row - 1) * kScreenColumns + (column - 1)]; }
  const Cell& at(int row, int column) const {
    return cells[(row - 1) * kScreenColumns + (column - 1)];
  }

  friend bool operator==(const Grid&, const Grid&) = default;
};

}  // namespace vantro
