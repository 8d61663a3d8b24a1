#include "platform/host/tick_counter.h"

#include <algorithm>
#include <cmath>

namespace vantro {
namespace {

constexpr double kTimerHertz = 1193180.0;
constexpr double kTicksDivisor = 65536.0;
constexpr double kSecondsPerDay = 86400.0;

std::int64_t day_number(const LocalTime& time) {
  return (std::int64_t{time.year} * 12 + (time.month - 1)) * 31 + (time.day - 1);
}

}  // namespace

std::uint32_t ticks_since_midnight(double seconds) {
  if (!(seconds > 0)) return 0;
  if (seconds > kSecondsPerDay) seconds = kSecondsPerDay;
  return static_cast<std::uint32_t>(std::floor(seconds * kTimerHertz / kTicksDivisor));
}

double seconds_to_next_tick(double seconds) {
  if (!(seconds > 0)) return kTicksDivisor / kTimerHertz;
  const double ticks = std::floor(seconds * kTimerHertz / kTicksDivisor);
  return std::max(0.0, (ticks + 1) * kTicksDivisor / kTimerHertz - seconds);
}

TickReading TickCounter::read(const LocalTime& now, double fraction) {
  const double seconds = now.hour * 3600.0 + now.minute * 60.0 + now.second + fraction;
  const std::int64_t day = day_number(now);
  TickReading reading;
  reading.ticks = ticks_since_midnight(seconds);
  reading.midnight_passed = last_day_ && *last_day_ != day;
  last_day_ = day;
  return reading;
}

}  // namespace vantro
