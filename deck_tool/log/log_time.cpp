#include "deck_tool/log/log_time.h"

#include <cstdio>
#include <ctime>

#include "platform/civil_date.h"

namespace vantro::deck {

std::string local_log_time(std::int64_t calendar_seconds) {
  const auto time = static_cast<std::time_t>(calendar_seconds);
  std::tm parts{};
  long offset_minutes = 0;
  if (::localtime_r(&time, &parts) != nullptr) {
    offset_minutes = parts.tm_gmtoff / 60;
  } else {
    const CivilDate date = civil_date(floor_div(calendar_seconds, 86400));
    const std::int64_t in_day = calendar_seconds - floor_div(calendar_seconds, 86400) * 86400;
    parts.tm_year = date.year - 1900;
    parts.tm_mon = date.month - 1;
    parts.tm_mday = date.day;
    parts.tm_hour = static_cast<int>(in_day / 3600);
    parts.tm_min = static_cast<int>(in_day / 60 % 60);
    parts.tm_sec = static_cast<int>(in_day % 60);
  }
  const long magnitude = offset_minutes < 0 ? -offset_minutes : offset_minutes;
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld",
                parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                parts.tm_sec, offset_minutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return text;
}

}  // namespace vantro::deck
