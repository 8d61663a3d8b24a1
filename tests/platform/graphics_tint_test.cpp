// The terminal shows the PC-98 graphics dots as the background of the cells they lie behind.

#include <gtest/gtest.h>

#include <string>

#include "platform/graphics_planes.h"
#include "platform/host/terminal/renderer.h"
#include "platform/screen/screen.h"

namespace vantro {
namespace {

using Plane = GraphicsPlanes::Plane;

TEST(GraphicsTint, CellsWithDotsShowBlueOrRedAndTheRestNothing) {
  GraphicsPlanes planes;
  // Blue dots behind row 1, column 3 (0-based 0, 2); red behind row 2, columns 5 and 6.
  planes.set_byte(Plane::blue, 4, 2, 0x88);
  planes.set_byte(Plane::red, 16 + 2, 4, 0x22);
  planes.set_byte(Plane::red, 16 + 14, 5, 0x88);
  planes.set_byte(Plane::green, 40, 9, 0xFF);  // green dots are not shown
  EXPECT_EQ(planes.tint_of_cell(0, 2), Tint::blue);
  EXPECT_EQ(planes.tint_of_cell(1, 4), Tint::red);
  EXPECT_EQ(planes.tint_of_cell(1, 5), Tint::red);
  EXPECT_EQ(planes.tint_of_cell(0, 3), Tint::none);
  EXPECT_EQ(planes.tint_of_cell(2, 9), Tint::none);

  Screen screen;
  screen.feed("ab");
  const Grid grid = with_graphics_tint(screen.grid(), planes);
  EXPECT_EQ(grid.at(1, 3).tint, Tint::blue);
  EXPECT_EQ(grid.at(2, 5).tint, Tint::red);
  EXPECT_EQ(grid.at(1, 1).tint, Tint::none);
  // The frame sent to the terminal paints the blue cell, then the red ones, then goes back to
  // the terminal's own colours.
  const std::string frame = render_full(grid);
  const std::size_t blue = frame.find(tint_sequence(Tint::blue));
  const std::size_t red = frame.find(tint_sequence(Tint::red));
  ASSERT_NE(blue, std::string::npos);
  ASSERT_NE(red, std::string::npos);
  EXPECT_LT(blue, red);
  EXPECT_NE(frame.find("\033[0m", red), std::string::npos);
}

// The tint is worked out once for a state of the planes: every change must still show.
TEST(GraphicsTint, TheTintFollowsEveryChangeOfThePlanes) {
  GraphicsPlanes planes;
  const Grid text;
  const auto tint_at = [&](int row, int column) {
    return with_graphics_tint(text, planes).at(row, column).tint;
  };
  EXPECT_EQ(tint_at(1, 1), Tint::none);
  planes.set_byte(Plane::blue, 0, 0, 0x80);
  EXPECT_EQ(tint_at(1, 1), Tint::blue);
  planes.set_byte(Plane::red, 15, 0, 0x01);
  EXPECT_EQ(tint_at(1, 1), Tint::red);
  EXPECT_EQ(tint_at(1, 2), Tint::none);
  planes.set_byte(Plane::red, 15, 0, 0);
  EXPECT_EQ(tint_at(1, 1), Tint::blue);
  planes.clear();
  EXPECT_EQ(tint_at(1, 1), Tint::none);
  planes.set_byte(Plane::blue, 399, 79, 0x01);
  EXPECT_EQ(tint_at(25, 80), Tint::blue);
  EXPECT_EQ(planes.tinted_cells().size(), 1U);
}

TEST(GraphicsTint, EveryChangeOfThePlanesMovesTheGenerationOn) {
  GraphicsPlanes planes;
  const std::uint64_t start = planes.generation();
  planes.set_byte(Plane::blue, 0, 0, 1);
  EXPECT_GT(planes.generation(), start);
  const std::uint64_t after_set = planes.generation();
  planes.clear();
  EXPECT_GT(planes.generation(), after_set);
}

}  // namespace
}  // namespace vantro
