// The PC-98 graphics background: cboxfill byte for byte on the three planes, and the calls
// start-up and shutdown make on the machine types that have the graphics flag.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "console/graphics_hooks.h"
#include "console/program_exit.h"
#include "console/shutdown.h"
#include "console/text.h"
#include "editions/desktop/desktop_edition.h"
#include "editions/palm/palm_edition.h"
#include "platform/graphics_planes.h"
#include "platform/sim/sim_machine.h"
#include "run/context.h"
#include "tests/startup/startup_support.h"

namespace vantro {
namespace {

using Plane = GraphicsPlanes::Plane;

// The byte cboxfill must leave at (plane, line, column) for a box of `colour` over columns
// x0..x1 and rows y0..y1 (ordered), the rest dark.
std::uint8_t expected_byte(Plane plane, int line, int column, int x0, int y0, int x1, int y1,
                           int colour) {
  const int row = line / 16;
  if (column < x0 || column > x1 || row < y0 || row > y1) return 0;
  const bool lit_plane =
      (colour == 1 && plane == Plane::blue) || (colour == 0 && plane == Plane::red);
  if (!lit_plane) return 0;
  switch (line % 4) {
    case 0:
      return 0x88;
    case 2:
      return 0x22;
    default:
      return 0;
  }
}

// Every byte of the three planes against the pattern of the box.
::testing::AssertionResult planes_hold_box(const GraphicsPlanes& planes, int x0, int y0, int x1,
                                           int y1, int colour) {
  for (int p = 0; p < GraphicsPlanes::kPlanes; ++p) {
    const auto plane = static_cast<Plane>(p);
    for (int line = 0; line < GraphicsPlanes::kLines; ++line) {
      for (int column = 0; column < GraphicsPlanes::kBytesPerLine; ++column) {
        const std::uint8_t want = expected_byte(plane, line, column, x0, y0, x1, y1, colour);
        if (planes.byte(plane, line, column) != want) {
          return ::testing::AssertionFailure()
                 << "plane " << p << " line " << line << " column " << column << ": "
                 << int{planes.byte(plane, line, column)} << " instead of " << int{want};
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

struct Pc98 {
  Pc98() { ctx.settings.pc98_graphics_flag = true; }
  SimMachine sim;
  Context ctx{sim, desktop_edition(), "/nonexistent"};
};

TEST(Cboxfill, FillsTheBoxOnEveryPlaneWithThePatternOfItsColour) {
  struct Case {
    const char* name;
    int x0, y0, x1, y1;  // as passed
    int colour;
    std::array<int, 4> box;  // as filled: x0, y0, x1, y1
  };
  const Case cases[] = {
      {"the whole screen in blue", 0, 0, 79, 24, 1, {0, 0, 79, 24}},
      {"the whole screen in red", 0, 0, 79, 24, 0, {0, 0, 79, 24}},
      {"corners given in reverse", 79, 24, 0, 0, 1, {0, 0, 79, 24}},
      {"a box given in reverse", 30, 9, 12, 3, 0, {12, 3, 30, 9}},
      {"one column", 7, 2, 7, 20, 1, {7, 2, 7, 20}},
  };
  for (const Case& c : cases) {
    Pc98 machine;
    cboxfill(machine.ctx.console, c.x0, c.y0, c.x1, c.y1, c.colour);
    EXPECT_TRUE(planes_hold_box(machine.sim.graphics_planes(), c.box[0], c.box[1], c.box[2],
                                c.box[3], c.colour))
        << c.name;
    // The text screen is not touched.
    EXPECT_EQ(machine.sim.console_output(), "") << c.name;
  }
}

TEST(Cboxfill, RedOverBlueLeavesOnlyRed) {
  Pc98 machine;
  cboxfill(machine.ctx.console, 0, 0, 79, 24, 1);
  cboxfill(machine.ctx.console, 0, 0, 79, 24, 0);
  EXPECT_TRUE(planes_hold_box(machine.sim.graphics_planes(), 0, 0, 79, 24, 0));
}

TEST(Cboxfill, CornersOffTheScreenPrintTheErrorLineAndDrawNothing) {
  struct Case {
    int x0, y0, x1, y1;
    const char* line;
  };
  const Case cases[] = {
      {0, 0, 80, 24, "cboxfill: error ... x0=0, y0=0, x1=80, y1=24\n"},
      {0, 25, 79, 24, "cboxfill: error ... x0=0, y0=25, x1=79, y1=24\n"},
      {-1, 0, 79, 24, "cboxfill: error ... x0=-1, y0=0, x1=79, y1=24\n"},
  };
  for (const Case& c : cases) {
    Pc98 machine;
    cboxfill(machine.ctx.console, c.x0, c.y0, c.x1, c.y1, 1);
    EXPECT_EQ(machine.sim.console_output(), c.line);
    EXPECT_TRUE(planes_hold_box(machine.sim.graphics_planes(), 0, 0, -1, -1, 1)) << c.line;
  }
}

// Start-up on the machine types with the graphics flag sets the graphics BIOS up and puts the
// blue dots behind the whole screen; shutdown clears them. The others never touch it.
TEST(GraphicsBackground, StartUpDrawsItShutdownClearsItOnlyOnTheGraphicsTypes) {
  struct Case {
    const char* system_file;
    bool palm;
    bool graphics;
  };
  const Case cases[] = {{"0\r\n0\r\n", false, true},  {"1\r\n0\r\n", false, false},
                        {"2\r\n0\r\n", false, true},  {"3\r\n0\r\n", false, false},
                        {"4\r\n0\r\n", false, false}, {"0\r\n0\r\n", true, false}};
  for (const Case& c : cases) {
    test::StartupRun run;
    run.system_file(c.system_file);
    // Title, mouse question (RET: no mouse) where there is one, then ESC on the work drive
    // screen ends the program through shutdown.
    run.sim.type("\r\r\x1b");
    if (c.system_file[0] == '3' || c.system_file[0] == '4' || c.palm) {
      run.sim.type("\x1b");
    }
    test::RunResult result = c.palm ? run.palm() : run.desktop();
    ASSERT_EQ(result.exit_status, 0) << c.system_file << (c.palm ? " palm" : "");
    const SimMachine::GraphicsCalls& calls = run.sim.graphics_calls();
    EXPECT_EQ(calls.set_up, c.graphics) << c.system_file;
    EXPECT_EQ(calls.screens.size(), c.graphics ? 1U : 0U) << c.system_file;
    if (c.graphics) {
      EXPECT_EQ(calls.screens[0], (std::array<std::uint8_t, 4>{3, 0, 0, 1}));
    }
    EXPECT_EQ(calls.clears, c.graphics ? 1 : 0) << c.system_file;
    // Cleared at the end, or never drawn.
    EXPECT_TRUE(planes_hold_box(run.sim.graphics_planes(), 0, 0, -1, -1, 1)) << c.system_file;
  }
}

TEST(GraphicsBackground, TheBlueDotsStayBehindTheScreensWhileTheProgramRuns) {
  test::StartupRun run;
  run.system_file("0\r\n0\r\n");
  run.sim.type("\r\r");  // title, no mouse: the work drive question waits
  ASSERT_TRUE(run.desktop().waiting_for_input);
  EXPECT_TRUE(planes_hold_box(run.sim.graphics_planes(), 0, 0, 79, 24, 1));
}

TEST(GraphicsBackground, AMachineWithoutRoomForTheGraphicsBiosEndsWithStatusOne) {
  SimOptions options;
  options.graphics_room = false;
  test::StartupRun run(options);
  run.system_file("0\r\n0\r\n");
  run.sim.type("\r");
  const test::RunResult result = run.desktop();
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(run.sim.parting_message(), sjis("メモリ不足"));
  EXPECT_TRUE(run.sim.graphics_calls().screens.empty());
}

}  // namespace
}  // namespace vantro
