#include "platform/wake_plan.h"

#include <algorithm>

#include "platform/civil_date.h"

namespace vantro {

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;

}  // namespace

void WakePlan::change_due_at(std::int64_t calendar_second) {
  due_second_ = due_second_ ? std::min(*due_second_, calendar_second) : calendar_second;
}

std::optional<std::int64_t> WakePlan::wake_at(std::int64_t now, std::int64_t next_tick) const {
  std::optional<std::int64_t> at;
  const auto no_later_than = [&at](std::int64_t moment) {
    at = at ? std::min(*at, moment) : moment;
  };
  // A second the screen waits for stands for every reading of the calendar before it.
  if (due_second_) {
    no_later_than(*due_second_ * kMicrosPerSecond);
  } else if (calendar_) {
    no_later_than((floor_div(now, kMicrosPerSecond) + 1) * kMicrosPerSecond);
  }
  if (ticks_) no_later_than(next_tick);
  return at;
}

}  // namespace vantro
