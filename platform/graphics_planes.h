#pragma once
// The PC-98 graphics VRAM behind the text screen: three planes (blue, red, green) of 640 x 400
// dots, one bit a dot with the leftmost dot in a byte's top bit. A dot line is 80 bytes, one
// per text column; a text row is 16 dot lines.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/screen/grid.h"

namespace vantro {

class GraphicsPlanes {
 public:
  enum class Plane : std::uint8_t { blue, red, green };
  static constexpr int kPlanes = 3;
  static constexpr int kBytesPerLine = 80;
  static constexpr int kLines = 400;
  static constexpr int kLinesPerRow = 16;
  static constexpr std::size_t kPlaneBytes = std::size_t{kBytesPerLine} * kLines;

  std::uint8_t byte(Plane plane, int line, int column) const;
  void set_byte(Plane plane, int line, int column, std::uint8_t value);
  // Every dot of every plane dark.
  void clear();
  const std::array<std::uint8_t, kPlaneBytes>& plane(Plane plane) const;

  // What shows behind text cell (row, column), both 0-based: red where the red plane has dots
  // in the cell, else blue where the blue plane has, else nothing.
  Tint tint_of_cell(int row, int column) const;
  // Moves on with every change, so that a viewer redraws only when something changed.
  std::uint64_t generation() const { return generation_; }

  // A text cell (its index in Grid::cells) with dots behind it.
  struct TintedCell {
    std::uint16_t cell;
    Tint tint;
  };
  // Every cell with dots behind it, worked out again only after the planes have changed: a
  // screen drawn over the same dots, or over none, costs no pass over the planes.
  std::span<const TintedCell> tinted_cells() const;

 private:
  using Planes = std::array<std::array<std::uint8_t, kPlaneBytes>, kPlanes>;
  // Made at the first dot set: most machine types never draw, and their start is spared the
  // clearing of 96 KB.
  std::unique_ptr<Planes> planes_;
  std::uint64_t generation_ = 0;
  mutable std::vector<TintedCell> tinted_;  // all dark at generation 0
  mutable std::uint64_t tinted_generation_ = 0;
};

// The grid with the tint of the graphics dots behind every cell that has some.
Grid with_graphics_tint(Grid grid, const GraphicsPlanes& planes);
void add_graphics_tint(Grid& grid, const GraphicsPlanes& planes);

}  // namespace vantro
