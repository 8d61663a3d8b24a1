/*
 * Shifts the count of seconds by the offset first, then splits it into whole days for the date and
 * a remainder for the clock.
 */
#include "platform/fixed_offset_time.h"

#include "platform/civil_date.h"

namespace vantro {

LocalTime time_at_offset(std::int64_t seconds, std::int64_t offset_seconds) {
  constexpr std::int64_t kSecondsPerDay = 86400;
  const std::int64_t local = seconds + offset_seconds;
  // Seconds 54000 at offset 32400 make local 86400: day 1, 00:00:00.
  const std::int64_t days = floor_div(local, kSecondsPerDay);
  const std::int64_t of_day = local - days * kSecondsPerDay;
  const CivilDate date = civil_date(days);
  LocalTime t;
  t.year = date.year;
  t.month = date.month;
  t.day = date.day;
  t.hour = static_cast<int>(of_day / 3600);
  t.minute = static_cast<int>(of_day / 60 % 60);
  t.second = static_cast<int>(of_day % 60);
  return t;
}

}  // namespace vantro
