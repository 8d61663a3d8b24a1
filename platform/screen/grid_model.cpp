#include "platform/screen/grid_model.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vantro {
namespace {

constexpr Cell kBlank{};
constexpr Cell kTrail{' ', 0, CellKind::trail, Tint::none};

// Before the cell at row/column is overwritten: overwriting either half of a double-width
// character blanks the other half. The one place that rule lives.
inline void release_partner(Grid& grid, int row, int column) {
  const CellKind kind = grid.at(row, column).kind;
  if (kind == CellKind::lead && column < kScreenColumns) {
    Cell& partner = grid.at(row, column + 1);
    partner = Cell{kBlank.first, kBlank.second, kBlank.kind, partner.tint};
  } else if (kind == CellKind::trail && column > 1) {
    Cell& partner = grid.at(row, column - 1);
    partner = Cell{kBlank.first, kBlank.second, kBlank.kind, partner.tint};
  }
}

// Puts the character part of `cell` at row/column, keeping the tint there.
void store(Grid& grid, int row, int column, const Cell& cell) {
  release_partner(grid, row, column);
  Cell& target = grid.at(row, column);
  target = Cell{cell.first, cell.second, cell.kind, target.tint};
}

void advance(Grid& grid, int columns) {
  grid.cursor_column += columns;
  if (grid.cursor_column > kScreenColumns) new_line(grid);
}

}  // namespace

void write_single(Grid& grid, std::uint8_t byte) {
  store(grid, grid.cursor_row, grid.cursor_column, Cell{byte, 0, CellKind::single, Tint::none});
  advance(grid, 1);
}

void write_singles(Grid& grid, std::string_view bytes) {
  while (!bytes.empty()) {
    const int row = grid.cursor_row;
    const int column = grid.cursor_column;
    const int room = kScreenColumns - column + 1;
    const int count = static_cast<int>(std::min(bytes.size(), static_cast<std::size_t>(room)));
    // Inside the run every cell is overwritten: only a character cut at either end of it
    // leaves a half behind.
    release_partner(grid, row, column);
    release_partner(grid, row, column + count - 1);
    Cell* cells = &grid.at(row, column);
    for (int i = 0; i < count; ++i) {
      cells[i] = Cell{static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]), 0,
                      CellKind::single, cells[i].tint};
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
    advance(grid, count);
  }
}

void write_pair(Grid& grid, std::uint8_t lead, std::uint8_t trail) {
  if (grid.cursor_column == kScreenColumns) {
    store(grid, grid.cursor_row, grid.cursor_column, kBlank);
    new_line(grid);
  }
  store(grid, grid.cursor_row, grid.cursor_column, Cell{lead, trail, CellKind::lead, Tint::none});
  store(grid, grid.cursor_row, grid.cursor_column + 1, kTrail);
  advance(grid, 2);
}

void write_pairs(Grid& grid, std::string_view pairs) {
  while (pairs.size() >= 2) {
    const int row = grid.cursor_row;
    const int column = grid.cursor_column;
    const auto count =
        std::min(pairs.size() / 2, static_cast<std::size_t>(kScreenColumns - column + 1) / 2);
    if (count == 0) {
      // The last column: write_pair leaves it blank and goes on on the next line.
      write_pair(grid, static_cast<std::uint8_t>(pairs[0]), static_cast<std::uint8_t>(pairs[1]));
      pairs.remove_prefix(2);
      continue;
    }
    const int cells_written = static_cast<int>(2 * count);
    // As with text: only a character cut at either end of the run leaves a half behind.
    release_partner(grid, row, column);
    release_partner(grid, row, column + cells_written - 1);
    Cell* cells = &grid.at(row, column);
    for (std::size_t i = 0; i < count; ++i) {
      Cell& lead = cells[2 * i];
      Cell& trail = cells[2 * i + 1];
      lead = Cell{static_cast<std::uint8_t>(pairs[2 * i]),
                  static_cast<std::uint8_t>(pairs[2 * i + 1]), CellKind::lead, lead.tint};
      trail = Cell{kTrail.first, kTrail.second, kTrail.kind, trail.tint};
    }
    pairs.remove_prefix(2 * count);
    advance(grid, cells_written);
  }
}

void new_line(Grid& grid) {
  grid.cursor_column = 1;
  if (grid.cursor_row == kScreenRows) {
    scroll_up(grid);
  } else {
    ++grid.cursor_row;
  }
}

void scroll_up(Grid& grid) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& source = row < kScreenRows ? grid.at(row + 1, column) : kBlank;
      Cell& target = grid.at(row, column);
      target = Cell{source.first, source.second, source.kind, target.tint};
    }
  }
}

void erase_to_end_of_line(Grid& grid) {
  // Every cell to the end is blanked: only a character cut at the cursor leaves a half behind.
  release_partner(grid, grid.cursor_row, grid.cursor_column);
  for (int column = grid.cursor_column; column <= kScreenColumns; ++column) {
    Cell& cell = grid.at(grid.cursor_row, column);
    cell = Cell{kBlank.first, kBlank.second, kBlank.kind, cell.tint};
  }
}

void erase_screen(Grid& grid) {
  // Every cell made blank with its tint kept, two cells a word: a clear is the most common
  // command of all, and the one that touches every cell.
  constexpr auto kTintBits = std::bit_cast<std::uint32_t>(Cell{0, 0, CellKind{0}, Tint{0xFF}});
  constexpr std::uint64_t kTintMask = (std::uint64_t{kTintBits} << 32) | kTintBits;
  constexpr auto kBlankBits = std::bit_cast<std::uint32_t>(kBlank);
  constexpr std::uint64_t kBlankPair = (std::uint64_t{kBlankBits} << 32) | kBlankBits;
  static_assert((kBlankBits & kTintBits) == 0 && sizeof(Grid::cells) % sizeof kBlankPair == 0);
  auto* bytes = reinterpret_cast<unsigned char*>(grid.cells.data());
  for (std::size_t at = 0; at < sizeof grid.cells; at += sizeof(std::uint64_t)) {
    std::uint64_t pair = 0;
    std::memcpy(&pair, bytes + at, sizeof pair);
    pair = (pair & kTintMask) | kBlankPair;
    std::memcpy(bytes + at, &pair, sizeof pair);
  }
}

bool wide_characters_intact(const Grid& grid) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const CellKind kind = grid.at(row, column).kind;
      const bool follows_lead = column > 1 && grid.at(row, column - 1).kind == CellKind::lead;
      if ((kind == CellKind::trail) != follows_lead) return false;
      if (kind == CellKind::lead && column == kScreenColumns) return false;
    }
  }
  return true;
}

}  // namespace vantro
