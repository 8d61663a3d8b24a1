// Feeds arbitrary console bytes in arbitrary pieces to the screen model and checks the grid.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/screen/grid_model.h"
#include "platform/screen/screen.h"

namespace {

void check(const vantro::Screen& screen) {
  const vantro::Grid& grid = screen.grid();
  if (!vantro::wide_characters_intact(grid)) std::abort();
  if (grid.cursor_row < 1 || grid.cursor_row > vantro::kScreenRows) std::abort();
  if (grid.cursor_column < 1 || grid.cursor_column > vantro::kScreenColumns) std::abort();
  for (const vantro::Cell& cell : grid.cells) {
    if (cell.kind != vantro::CellKind::lead && cell.second != 0) std::abort();
    if (cell.kind == vantro::CellKind::lead && cell.second == 0) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  vantro::Screen screen;
  while (input.remaining_bytes() > 0) {
    const auto piece = input.ConsumeIntegralInRange<std::size_t>(1, 32);
    const std::string bytes = input.ConsumeBytesAsString(piece);
    screen.feed(bytes);
    check(screen);
  }
  // Reading the screen back must cope with whatever the cells hold.
  if (screen.dump().size() < vantro::kScreenRows) std::abort();
  return 0;
}
