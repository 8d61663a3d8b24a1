// How often a real machine wakes while a game's question or the name entry waits: once a
// second while the countdown shows the seconds, never by itself in the name entry.
#include <gtest/gtest.h>

#include <string>

#include "console/settings.h"
#include "editions/desktop/desktop_edition.h"
#include "games/answer_wait.h"
#include "games/name_editor.h"
#include "platform/sim/sim_machine.h"
#include "run/context.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

TEST(WaitingWakeUps, AQuestionWakesOnceASecondUntilItsTimeIsUp) {
  test::TempDir dir;
  SimMachine sim;
  Context ctx(sim, desktop_edition(), dir.path());
  const AnswerWait wait = wait_for_answer(ctx, 10, true);
  EXPECT_EQ(wait.answer, Answer::timed_out);
  EXPECT_EQ(sim.clock_wake_ups(), 10);
}

TEST(WaitingWakeUps, TheNameEntryWakesOnlyForKeys) {
  SimOptions options;
  options.idle_limit_seconds = 120;
  SimMachine sim(options);
  sim.type_at(50, "ab");
  Settings settings;
  Console console(sim, settings);
  std::string name;
  EXPECT_THROW(name_editor(console, 24, name, 33, 10, ""), SimOutOfInput);
  EXPECT_GT(sim.elapsed(), 150);
  EXPECT_EQ(sim.clock_wake_ups(), 0);
}

}  // namespace
}  // namespace vantro
