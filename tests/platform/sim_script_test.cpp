#include <gtest/gtest.h>

#include "platform/sim/sim_machine.h"

namespace vantro {
namespace {

TEST(SimScript, KeyArrivesWhenTheClockReachesItsTime) {
  SimMachine sim;
  sim.type_at(2.0, "a");
  EXPECT_FALSE(sim.key_waiting());
  while (!sim.key_waiting()) {
  }
  EXPECT_DOUBLE_EQ(sim.elapsed(), 2.0);
  EXPECT_EQ(sim.read_key_byte(), 'a');
  EXPECT_FALSE(sim.key_waiting());
}

TEST(SimScript, ReadingJumpsTheClockToTheNextKey) {
  SimMachine sim;
  sim.type_at(5.0, "xy");
  EXPECT_EQ(sim.read_key_byte(), 'x');
  EXPECT_DOUBLE_EQ(sim.elapsed(), 5.0);
  EXPECT_EQ(sim.read_key_byte(), 'y');
  EXPECT_DOUBLE_EQ(sim.elapsed(), 5.0);
}

TEST(SimScript, TypeFollowsTheKeysScriptedBeforeIt) {
  SimMachine sim;
  sim.type_at(3.0, "a");
  sim.type("b");
  sim.press(13);
  EXPECT_EQ(sim.read_key_byte(), 'a');
  EXPECT_EQ(sim.read_key_byte(), 'b');
  EXPECT_EQ(sim.read_key_byte(), 13);
  EXPECT_DOUBLE_EQ(sim.elapsed(), 3.0);
}

TEST(SimScript, KeysKeepTheirOrderWhenAnEarlierTimeIsScriptedLater) {
  SimMachine sim;
  sim.type_at(4.0, "a");
  sim.type_at(1.0, "b");
  EXPECT_EQ(sim.read_key_byte(), 'a');
  EXPECT_EQ(sim.read_key_byte(), 'b');
  EXPECT_DOUBLE_EQ(sim.elapsed(), 4.0);
}

TEST(SimScript, ExtendedKeyBecomesZeroAndItsScanCode) {
  SimMachine sim;
  sim.press_at(1.0, 256 + 83);
  sim.press(256 + 72);
  EXPECT_EQ(sim.read_key_byte(), 0);
  EXPECT_EQ(sim.read_key_byte(), 83);
  EXPECT_EQ(sim.read_key_byte(), 0);
  EXPECT_EQ(sim.read_key_byte(), 72);
}

TEST(SimScript, FlushDropsArrivedKeysButNotFutureOnes) {
  SimMachine sim;
  sim.type_at(0.0, "ab");
  sim.type_at(10.0, "c");
  sim.key_waiting();
  sim.flush_keys();
  EXPECT_FALSE(sim.key_waiting());
  EXPECT_EQ(sim.read_key_byte(), 'c');
}

TEST(SimScript, ReadingPastTheScriptThrowsWithTheVirtualTime) {
  SimMachine sim;
  sim.type_at(2.5, "a");
  EXPECT_EQ(sim.read_key_byte(), 'a');
  try {
    sim.read_key_byte();
    FAIL() << "expected SimOutOfInput";
  } catch (const SimOutOfInput& out) {
    EXPECT_DOUBLE_EQ(out.at_seconds, 2.5);
  }
}

// A program that polls for a key nobody types must still end.
TEST(SimScript, PollingPastTheIdleLimitThrows) {
  SimOptions options;
  options.idle_limit_seconds = 2;
  SimMachine sim(options);
  sim.type_at(1.0, "a");
  EXPECT_EQ(sim.read_key_byte(), 'a');
  try {
    for (;;) sim.key_waiting();
  } catch (const SimOutOfInput& out) {
    EXPECT_GT(out.at_seconds, 3.0);
    EXPECT_LT(out.at_seconds, 3.01);
  }
  SimMachine calendar_only(options);
  EXPECT_THROW(for (;;) calendar_only.calendar_seconds(), SimOutOfInput);
}

TEST(SimScript, ButtonChangesCountAsScriptForTheIdleLimit) {
  SimOptions options;
  options.idle_limit_seconds = 1;
  SimMachine sim(options);
  sim.set_buttons_at(5.0, true, false);
  sim.type("a");  // a key follows keys, not button changes
  EXPECT_EQ(sim.read_key_byte(), 'a');
  EXPECT_DOUBLE_EQ(sim.elapsed(), 0.0);
  while (sim.elapsed() < 5.5) sim.idle();
  EXPECT_THROW(for (;;) sim.idle(), SimOutOfInput);
  EXPECT_LT(sim.elapsed(), 6.01);
}

}  // namespace
}  // namespace vantro
