// When a polling loop can next see a change, from what it read since the machine's last wait.
#include "platform/wake_plan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace vantro {
namespace {

constexpr std::int64_t kSecond = 1'000'000;

TEST(WakePlan, TheSoonestChangeOfWhatWasRead) {
  struct Case {
    const char* name;
    bool calendar;
    bool ticks;
    std::optional<std::int64_t> due_second;
    std::optional<std::int64_t> wake;
  };
  // It is 1000.4 s; the next tick comes at 1000.45 s.
  constexpr std::int64_t kNow = 1000 * kSecond + 400'000;
  constexpr std::int64_t kTick = 1000 * kSecond + 450'000;
  const Case cases[] = {
      {"nothing read: only input", false, false, std::nullopt, std::nullopt},
      {"the calendar: its next second", true, false, std::nullopt, 1001 * kSecond},
      {"the ticks: the next tick", false, true, std::nullopt, kTick},
      {"both: the tick comes first", true, true, std::nullopt, kTick},
      {"a due second stands for the calendar", true, false, 1009, 1009 * kSecond},
      {"a due second without a reading", false, false, 1003, 1003 * kSecond},
      {"a due second gone by: at once", true, false, 999, 999 * kSecond},
      {"a tick before the due second", true, true, 1009, kTick},
  };
  for (const Case& c : cases) {
    WakePlan plan;
    if (c.calendar) plan.calendar_read();
    if (c.ticks) plan.ticks_read();
    if (c.due_second) plan.change_due_at(*c.due_second);
    EXPECT_EQ(plan.wake_at(kNow, kTick), c.wake) << c.name;
  }
}

TEST(WakePlan, TheEarliestDueSecondCountsAndANewWaitForgetsAll) {
  WakePlan plan;
  plan.change_due_at(1009);
  plan.change_due_at(1004);
  plan.change_due_at(1007);
  EXPECT_EQ(plan.wake_at(1000 * kSecond, 0), 1004 * kSecond);
  plan.restart();
  EXPECT_EQ(plan.wake_at(1000 * kSecond, 0), std::nullopt);
  // Before 1970 the next second is still the next whole one.
  plan.calendar_read();
  EXPECT_EQ(plan.wake_at(-kSecond - 300'000, 0), -kSecond);
}

}  // namespace
}  // namespace vantro
