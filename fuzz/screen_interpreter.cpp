// Feeds arbitrary console bytes in arbitrary pieces to the screen model and checks the grid.
// Each piece is checked where it can have broken something cheaply (the cursor, and the rows
// the cursor left and reached); the whole grid is checked once at the end.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/screen/grid_model.h"
#include "platform/screen/screen.h"

namespace {

using vantro::CellKind;

// Every lead cell has its trail cell after it, no trail cell stands alone, and only a lead
// cell holds a second byte. Left out of the coverage the fuzzer steers by: the checks are no
// part of what is being explored, and they run after every piece.
__attribute__((no_sanitize("coverage"))) void check_row(const vantro::Grid& grid, int row) {
  const vantro::Cell* cells = &grid.at(row, 1);
  CellKind before = CellKind::single;
  for (int k = 0; k < vantro::kScreenColumns; ++k) {
    const vantro::Cell& cell = cells[k];
    if ((cell.kind == CellKind::trail) != (before == CellKind::lead)) std::abort();
    if ((cell.kind == CellKind::lead) != (cell.second != 0)) std::abort();
    before = cell.kind;
  }
  if (before == CellKind::lead) std::abort();
}

void check_cursor(const vantro::Grid& grid) {
  if (grid.cursor_row < 1 || grid.cursor_row > vantro::kScreenRows) std::abort();
  if (grid.cursor_column < 1 || grid.cursor_column > vantro::kScreenColumns) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  vantro::Screen screen;
  const vantro::Grid& grid = screen.grid();
  while (input.remaining_bytes() > 0) {
    const auto piece = input.ConsumeIntegralInRange<std::size_t>(1, 32);
    const std::string bytes = input.ConsumeBytesAsString(piece);
    const int row_before = grid.cursor_row;
    screen.feed(bytes);
    check_cursor(grid);
    check_row(grid, row_before);
    check_row(grid, grid.cursor_row);
  }
  for (int row = 1; row <= vantro::kScreenRows; ++row) check_row(grid, row);
  if (!vantro::wide_characters_intact(grid)) std::abort();
  // Reading the screen back must cope with whatever the cells hold.
  if (screen.dump().size() < vantro::kScreenRows) std::abort();
  return 0;
}
