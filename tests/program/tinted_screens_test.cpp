// The desktop edition's screens on each machine type as the terminal shows them: the frame the
// renderer sends for the main menu and the score table, and the contrast of every tinted cell
// worked out from the colours it selects, in xterm's own palette and in a dark one.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "platform/graphics_planes.h"
#include "platform/host/terminal/renderer.h"
#include "tests/platform/host_fake_terminal.h"
#include "tests/startup/startup_support.h"

namespace vantro::test {
namespace {

constexpr std::string_view kDeck =
    "M[2]T[0]L[1]D[310000][i1-0][i2-0][w-0]\r\n"
    "M[2]T[0]L[1]D[310000][i1-1][i2-1][w-1]\r\n";

struct Case {
  int machine_type;
  bool score_table;
  Tint tint;  // of every cell
};

// Keys to a game left at its first question: the score table, out of the table.
const std::vector<ScreenStep> kToTheScoreTable = {
    {"《 ＭＡＩＮ　ＭＥＮＵ 》", {key::ret}},
    {"( ﾗﾝｸ Ａ )", {key::ret, key::ret, 'a'}},
    {"問題の出題範囲", {key::ret, '1'}},
    {"難易レベル", {key::esc}},
};

TEST(TintedScreens, EveryTintedCellReadsWellOnLightAndDarkThemesOnEveryMachineType) {
  const Case cases[] = {
      {0, false, Tint::blue},   {1, false, Tint::none}, {2, false, Tint::blue},
      {3, false, Tint::none},   {4, false, Tint::blue}, {0, true, Tint::red},
      {1, true, Tint::none},    {2, true, Tint::red},   {3, true, Tint::none},
      {4, true, Tint::magenta},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("machine type " + std::to_string(c.machine_type) +
                 (c.score_table ? ", score table" : ", main menu"));
    StartupRun run;
    run.system_file(std::to_string(c.machine_type) + "\r\n0\r\n");
    write_file(run.dir / "VANTRO.HST", kDeck);
    // Title, the mouse question where there is one, work drive, flip by key, data file 0.
    run.sim.type(c.machine_type == 3 ? "\r\r\r0" : "\r\r\r\r0");
    std::size_t steps_taken = 0;
    if (c.score_table) follow_steps(run.sim, kToTheScoreTable, steps_taken);
    ASSERT_TRUE(run.desktop().waiting_for_input);
    if (c.score_table) {
      ASSERT_NE(run.dump().find("番 外 !"), std::string::npos) << run.dump();
    }

    const Grid grid = with_graphics_tint(run.sim.screen().grid(), run.sim.graphics_planes());
    FakeTerminal terminal(false);
    terminal.feed(render_full(grid));
    ASSERT_EQ(difference(terminal, grid), "");
    double least = 100;
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        ASSERT_EQ(grid.at(row, column).tint, c.tint) << row << ";" << column;
        const FakeTerminal::Cell& shown = terminal.at(row, column);
        if (c.tint == Tint::none) {
          // The terminal's own colours, whatever its theme.
          ASSERT_EQ(shown.text_colour, Colour{});
          ASSERT_EQ(shown.background, Colour{});
          continue;
        }
        ASSERT_GE(shown.text_colour.index, 0);
        ASSERT_GE(shown.background.index, 0);
        for (const Palette* palette : {&kXtermDefault, &kTangoDark}) {
          least = std::min(least, contrast_ratio(rgb_of(*palette, shown.text_colour, true),
                                                 rgb_of(*palette, shown.background, false)));
        }
      }
    }
    if (c.tint != Tint::none) {
      EXPECT_GE(least, 7.0);
    }
  }
}

}  // namespace
}  // namespace vantro::test
