#include "platform/graphics_planes.h"

namespace vantro {

namespace {

std::size_t index_of(int line, int column) {
  return static_cast<std::size_t>(line) * GraphicsPlanes::kBytesPerLine +
         static_cast<std::size_t>(column);
}

}  // namespace

std::uint8_t GraphicsPlanes::byte(Plane plane, int line, int column) const {
  return planes_ ? (*planes_)[static_cast<std::size_t>(plane)][index_of(line, column)] : 0;
}

void GraphicsPlanes::set_byte(Plane plane, int line, int column, std::uint8_t value) {
  if (!planes_) planes_ = std::make_unique<Planes>();
  (*planes_)[static_cast<std::size_t>(plane)][index_of(line, column)] = value;
  ++generation_;
}

void GraphicsPlanes::clear() {
  if (planes_) {
    for (auto& plane : *planes_) plane.fill(0);
  }
  ++generation_;
}

const std::array<std::uint8_t, GraphicsPlanes::kPlaneBytes>& GraphicsPlanes::plane(
    Plane plane) const {
  static const std::array<std::uint8_t, kPlaneBytes> kDark{};
  return planes_ ? (*planes_)[static_cast<std::size_t>(plane)] : kDark;
}

Tint GraphicsPlanes::tint_of_cell(int row, int column) const {
  if (!planes_) return Tint::none;
  const auto lit = [&](Plane plane) {
    for (int line = row * kLinesPerRow; line < (row + 1) * kLinesPerRow; ++line) {
      if (byte(plane, line, column) != 0) return true;
    }
    return false;
  };
  if (lit(Plane::red)) return Tint::red;
  if (lit(Plane::blue)) return Tint::blue;
  return Tint::none;
}

std::span<const GraphicsPlanes::TintedCell> GraphicsPlanes::tinted_cells() const {
  if (tinted_generation_ != generation_) {
    tinted_.clear();
    for (int row = 0; row < kScreenRows; ++row) {
      for (int column = 0; column < kScreenColumns; ++column) {
        const Tint tint = tint_of_cell(row, column);
        if (tint == Tint::none) continue;
        tinted_.push_back({static_cast<std::uint16_t>(row * kScreenColumns + column), tint});
      }
    }
    tinted_generation_ = generation_;
  }
  return tinted_;
}

Grid with_graphics_tint(Grid grid, const GraphicsPlanes& planes) {
  add_graphics_tint(grid, planes);
  return grid;
}

void add_graphics_tint(Grid& grid, const GraphicsPlanes& planes) {
  for (const GraphicsPlanes::TintedCell& tinted : planes.tinted_cells()) {
    grid.cells[tinted.cell].tint = tinted.tint;
  }
}

}  // namespace vantro
