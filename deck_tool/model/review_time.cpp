#include "deck_tool/model/review_time.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "deck_tool/model/ascii_text.h"
#include "records/date_stamp.h"

namespace vantro::deck {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : kDays[month - 1];
}

// Reads `fewest` to `most` digits at `at`.
bool read_number(std::string_view text, std::size_t& at, std::size_t fewest, std::size_t most,
                 int& value) {
  std::size_t end = at;
  while (end < text.size() && end - at < most && text[end] >= '0' && text[end] <= '9') ++end;
  if (end - at < fewest) return false;
  std::from_chars(text.data() + at, text.data() + end, value);
  at = end;
  return true;
}

bool read_char(std::string_view text, std::size_t& at, char wanted) {
  if (at >= text.size() || text[at] != wanted) return false;
  ++at;
  return true;
}

}  // namespace

CivilDate local_date(std::int64_t calendar_seconds) {
  const auto time = static_cast<std::time_t>(calendar_seconds);
  std::tm parts{};
  if (::localtime_r(&time, &parts) == nullptr) {
    return civil_date(floor_div(calendar_seconds, kSecondsPerDay));
  }
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

std::string format_review_time(std::uint32_t date_stamp) {
  if (date_stamp <= kEarliestDateStamp) return {};
  const auto time = static_cast<std::time_t>(calendar_time_of(date_stamp));
  std::tm parts{};
  if (::localtime_r(&time, &parts) == nullptr) return {};
  const long offset_minutes = parts.tm_gmtoff / 60;
  const long magnitude = offset_minutes < 0 ? -offset_minutes : offset_minutes;
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d%c%02ld:%02ld", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                offset_minutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return text;
}

std::optional<std::uint32_t> parse_review_time(std::string_view raw) {
  const std::string_view text = trimmed(raw);
  if (text.empty()) return kEarliestDateStamp;
  std::size_t at = 0;
  CivilDate date;
  if (!read_number(text, at, 4, 4, date.year)) return std::nullopt;
  const char separator = at < text.size() ? text[at] : '\0';
  if (separator != '-' && separator != '/') return std::nullopt;
  ++at;
  // A spreadsheet may write "2025/3/4 9:00": one digit where a number needs no more.
  if (!read_number(text, at, 1, 2, date.month) || !read_char(text, at, separator) ||
      !read_number(text, at, 1, 2, date.day)) {
    return std::nullopt;
  }
  if (date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > days_in_month(date.year, date.month)) {
    return std::nullopt;
  }
  int hour = 0;
  int minute = 0;
  int second = 0;
  if (at < text.size()) {
    if (text[at] != 'T' && text[at] != ' ') return std::nullopt;
    ++at;
    if (!read_number(text, at, 1, 2, hour) || !read_char(text, at, ':') ||
        !read_number(text, at, 2, 2, minute)) {
      return std::nullopt;
    }
    if (read_char(text, at, ':') && !read_number(text, at, 2, 2, second)) return std::nullopt;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  }
  std::optional<std::int64_t> offset_seconds;
  if (read_char(text, at, 'Z')) {
    offset_seconds = 0;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    const int sign = text[at++] == '-' ? -1 : 1;
    int offset_hours = 0;
    int offset_minutes = 0;
    if (!read_number(text, at, 2, 2, offset_hours)) return std::nullopt;
    read_char(text, at, ':');
    if (!read_number(text, at, 2, 2, offset_minutes)) return std::nullopt;
    if (offset_hours > 23 || offset_minutes > 59) return std::nullopt;
    offset_seconds = sign * (offset_hours * 3600 + offset_minutes * 60);
  }
  if (at != text.size()) return std::nullopt;

  std::int64_t seconds;
  if (offset_seconds) {
    seconds = day_number(date) * kSecondsPerDay + std::int64_t{hour} * 3600 +
              std::int64_t{minute} * 60 + second - *offset_seconds;
  } else {
    std::tm parts{};
    parts.tm_year = date.year - 1900;
    parts.tm_mon = date.month - 1;
    parts.tm_mday = date.day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    const std::time_t local = std::mktime(&parts);
    if (local == static_cast<std::time_t>(-1)) return std::nullopt;
    seconds = static_cast<std::int64_t>(local);
  }
  const std::int64_t hours = floor_div(seconds - kDateStampEpoch, 3600);
  if (hours <= static_cast<std::int64_t>(kEarliestDateStamp)) return kEarliestDateStamp;
  if (hours > INT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(hours);
}

}  // namespace vantro::deck
