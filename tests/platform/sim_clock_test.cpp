#include <gtest/gtest.h>

#include <cstdint>

#include "platform/sim/sim_machine.h"

namespace vantro {
namespace {

TEST(SimClock, EveryPollMovesTheClockOnByOneQuantum) {
  SimOptions options;
  options.start_time = 1000;
  options.quantum_seconds = 0.25;
  SimMachine sim(options);
  EXPECT_EQ(sim.calendar_seconds(), 1000);  // 0.25 s
  sim.key_waiting();                        // 0.5 s
  sim.idle();                               // 0.75 s
  EXPECT_EQ(sim.calendar_seconds(), 1001);  // 1 s
  sim.read_tick_counter();
  EXPECT_DOUBLE_EQ(sim.elapsed(), 1.25);
}

TEST(SimClock, LocalTimeIsProlepticGregorianAtAFixedOffset) {
  struct Case {
    std::int64_t seconds;
    int offset;
    LocalTime expected;
  };
  const Case cases[] = {
      {0, 0, {1970, 1, 1, 0, 0, 0}},
      {-1, 0, {1969, 12, 31, 23, 59, 59}},
      {951782399, 0, {2000, 2, 28, 23, 59, 59}},
      {951782400, 0, {2000, 2, 29, 0, 0, 0}},
      {4107542400, 0, {2100, 3, 1, 0, 0, 0}},  // 2100 is no leap year
      {1797724800, 9 * 3600, {2026, 12, 20, 9, 0, 0}},
      {1797724800 - 9 * 3600 - 1, 9 * 3600, {2026, 12, 19, 23, 59, 59}},
      {253402300799, 0, {9999, 12, 31, 23, 59, 59}},
      {-62135596800, 0, {1, 1, 1, 0, 0, 0}},
      {0, -5 * 3600, {1969, 12, 31, 19, 0, 0}},
  };
  for (const Case& c : cases) {
    SimOptions options;
    options.utc_offset_seconds = c.offset;
    SimMachine sim(options);
    const LocalTime t = sim.local_time(c.seconds);
    EXPECT_EQ(t.year, c.expected.year) << c.seconds;
    EXPECT_EQ(t.month, c.expected.month) << c.seconds;
    EXPECT_EQ(t.day, c.expected.day) << c.seconds;
    EXPECT_EQ(t.hour, c.expected.hour) << c.seconds;
    EXPECT_EQ(t.minute, c.expected.minute) << c.seconds;
    EXPECT_EQ(t.second, c.expected.second) << c.seconds;
  }
}

TEST(SimClock, TickCounterCountsLocalTimeSinceMidnight) {
  SimOptions options;
  options.quantum_seconds = 0.5;
  SimMachine sim(options);  // starts at 09:00:00 local
  // 09:00:00.5 local: 32400.5 s * 1193180 / 65536.
  EXPECT_EQ(sim.read_tick_counter().ticks, 589899U);
  EXPECT_EQ(sim.read_tick_counter().ticks, 589908U);
}

TEST(SimClock, MidnightIsReportedOnceAtTheFirstReadingOfTheNewDay) {
  SimOptions options;
  options.start_time = 1797724800 - 9 * 3600 - 2;  // 23:59:58 local
  options.quantum_seconds = 0.5;
  SimMachine sim(options);
  TickReading last;
  for (int i = 0; i < 3; ++i) {
    last = sim.read_tick_counter();
    EXPECT_FALSE(last.midnight_passed);
  }
  EXPECT_EQ(last.ticks, 1573030U);  // 23:59:59.5
  const TickReading after = sim.read_tick_counter();
  EXPECT_TRUE(after.midnight_passed);
  EXPECT_EQ(after.ticks, 0U);
  const TickReading next = sim.read_tick_counter();
  EXPECT_FALSE(next.midnight_passed);
  EXPECT_EQ(next.ticks, 9U);
}

TEST(SimClock, MidnightPassedBetweenReadingsIsStillReported) {
  SimOptions options;
  options.start_time = 1797724800 - 9 * 3600 - 1;  // 23:59:59 local
  SimMachine sim(options);
  EXPECT_FALSE(sim.read_tick_counter().midnight_passed);
  while (sim.elapsed() < 2) sim.idle();
  EXPECT_TRUE(sim.read_tick_counter().midnight_passed);
}

}  // namespace
}  // namespace vantro
