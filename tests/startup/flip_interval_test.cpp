#include "startup/flip_interval.h"

#include <gtest/gtest.h>

#include "run/context.h"
#include "startup_support.h"

namespace vantro::test {
namespace {

std::string flip_interval_question() {
  return screen_of({
      kBannerLine1,
      banner_line_2(),
      "        【  問題表示と解答表示の間隔を 1 ～ 9 より選択してください。】",
      "                  (  1  )  問題表示の１秒後に解答を表示する。",
      "                  (  2  )  問題表示の２秒後に解答を表示する。",
      "                     |                    |",
      "                  (  9  )　問題表示の９秒後に解答を表示する。",
      "                  ( RET )  キーが押されて後に解答を表示する。",
      "                  ( ESC )  選択を中止して終了します。",
  });
}

struct FlipInterval : ::testing::Test {
  TempDir dir;
  SimMachine sim;
  Context ctx{sim, desktop_edition(), dir.path()};
};

TEST_F(FlipInterval, AsksOnAFreshScreen) {
  sim.console_write("left over");
  EXPECT_THROW(ask_flip_interval(ctx), SimOutOfInput);
  EXPECT_EQ(sim.screen().dump(), flip_interval_question());
}

TEST_F(FlipInterval, DigitOrRetSetsTheWholeInterval) {
  struct Case {
    std::string keys;
    std::int32_t interval;
  };
  const Case cases[] = {
      {"1", 1},
      {"9", 9},
      {"5", 5},
      {"\r", 0},
      {"0"
       "3",
       3},  // 0 is not an interval
      {"x \x08"
       "7",
       7},                               // nor letters, space or backspace
      {std::string("\0;", 2) + "2", 2},  // F1: the scan code ";" is read with it
  };
  for (const Case& c : cases) {
    SimMachine machine;
    Context run{machine, desktop_edition(), dir.path()};
    run.settings.flip_interval = 0x12340007;  // left by the drill
    machine.type(c.keys);
    EXPECT_TRUE(ask_flip_interval(run));
    EXPECT_EQ(run.settings.flip_interval, c.interval) << testing::PrintToString(c.keys);
  }
}

TEST_F(FlipInterval, ZeroAloneKeepsWaiting) {
  sim.type("0");
  EXPECT_THROW(ask_flip_interval(ctx), SimOutOfInput);
  EXPECT_EQ(sim.screen().dump(), flip_interval_question());
}

TEST_F(FlipInterval, EscIsReportedToTheCallerWithNothingChanged) {
  ctx.settings.flip_interval = 4;
  sim.type(kEsc);
  EXPECT_FALSE(ask_flip_interval(ctx));
  EXPECT_EQ(ctx.settings.flip_interval, 4);
  EXPECT_EQ(sim.screen().dump(), flip_interval_question());
}

TEST_F(FlipInterval, StartUpFormEndsTheProgramOnEsc) {
  ctx.settings.pc98_console_flag = true;
  ctx.settings.pc98_graphics_flag = true;
  sim.type(kEsc);
  try {
    flip_interval_screen(ctx);
    FAIL() << "the program should have ended";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  EXPECT_EQ(after_last_clear(sim.console_output()), "\033[>1l\033[>5l");
  EXPECT_EQ(sim.screen().dump(), screen_of({}));
}

TEST_F(FlipInterval, StartUpFormReturnsWithTheChoice) {
  sim.type("8");
  flip_interval_screen(ctx);
  EXPECT_EQ(ctx.settings.flip_interval, 8);
}

TEST(FlipIntervalRun, PalmtopAsksAfterTheWorkDrive) {
  StartupRun run;
  run.sim.type(kRet);
  run.sim.type(kRet);
  EXPECT_TRUE(run.palm().waiting_for_input);
  EXPECT_EQ(run.dump(), flip_interval_question());
}

}  // namespace
}  // namespace vantro::test
