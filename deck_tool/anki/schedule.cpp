#include "deck_tool/anki/schedule.h"

#include <ctime>

#include "platform/civil_date.h"

namespace vantro::deck {

namespace {

constexpr std::int64_t kSecondsPerHour = 3600;

// Seconds east of UTC at `t` in local time; UTC where the zone cannot say (times far beyond
// any calendar).
std::int64_t seconds_east_at(std::int64_t t) {
  const auto time = static_cast<std::time_t>(t);
  std::tm parts{};
  if (::localtime_r(&time, &parts) == nullptr) return 0;
  return static_cast<std::int64_t>(parts.tm_gmtoff);
}

}  // namespace

std::int64_t minutes_west_at(std::int64_t t) { return -seconds_east_at(t) / 60; }

std::int64_t local_day(std::int64_t t) { return floor_div(t + seconds_east_at(t), kSecondsPerDay); }

std::int64_t local_time_on(std::int64_t day, int hour) {
  const std::int64_t as_utc = day * kSecondsPerDay + hour * kSecondsPerHour;
  // The offset at the hour taken as UTC, then at the time that gives: on a day whose offset
  // changes, the second is the one in force at that hour.
  const std::int64_t guess = as_utc - seconds_east_at(as_utc);
  return as_utc - seconds_east_at(guess);
}

CollectionDays collection_days_from(std::int64_t first) {
  std::int64_t day = local_day(first);
  std::int64_t created = local_time_on(day, kRolloverHour);
  // Before the rollover hour, the answer still belongs to the day before.
  if (created > first) created = local_time_on(--day, kRolloverHour);
  return {created, minutes_west_at(created)};
}

std::int64_t due_day(const CollectionDays& days, std::int64_t answered, std::int64_t interval) {
  const std::int64_t first_date =
      floor_div(days.created - days.creation_offset * 60, kSecondsPerDay);
  return local_day(answered) - first_date + interval;
}

std::int64_t start_of_collection_day(std::int64_t created,
                                     std::optional<std::int64_t> creation_offset,
                                     std::int64_t day) {
  const std::int64_t first_date = creation_offset
                                      ? floor_div(created - *creation_offset * 60, kSecondsPerDay)
                                      : local_day(created);
  return local_time_on(first_date + day, 0);
}

}  // namespace vantro::deck
