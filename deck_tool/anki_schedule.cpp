#include "deck_tool/anki_schedule.h"

#include <ctime>

#include "platform/civil_date.h"

namespace vantro::deck {

namespace {

constexpr int kLevelIntervals[] = {1, 3, 7, 21, 60, 180};

}  // namespace

int interval_of_level(int level) {
  if (level < 1) level = 1;
  if (level > 6) level = 6;
  return kLevelIntervals[level - 1];
}

int level_of_interval(std::int64_t days) {
  int level = 1;
  for (int i = 0; i < 6; ++i) {
    if (days >= kLevelIntervals[i]) level = i + 1;
  }
  return level;
}

std::int64_t local_midnight(std::int64_t t) {
  const auto time = static_cast<std::time_t>(t);
  std::tm parts{};
  if (::localtime_r(&time, &parts) == nullptr) return floor_div(t, kSecondsPerDay) * kSecondsPerDay;
  parts.tm_hour = 0;
  parts.tm_min = 0;
  parts.tm_sec = 0;
  parts.tm_isdst = -1;
  const std::time_t midnight = std::mktime(&parts);
  if (midnight == static_cast<std::time_t>(-1))
    return floor_div(t, kSecondsPerDay) * kSecondsPerDay;
  return static_cast<std::int64_t>(midnight);
}

std::int64_t collection_day(std::int64_t crt, std::int64_t t) {
  return floor_div(t - crt, kSecondsPerDay);
}

}  // namespace vantro::deck
