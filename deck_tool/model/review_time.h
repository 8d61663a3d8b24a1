#pragma once
// The hour of a card's last review as text: ISO 8601 in local time, with its offset from UTC
// so that it reads back as the same hour in any zone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/civil_date.h"

namespace vantro::deck {

// The local date of a calendar time (seconds since 1970-01-01 00:00 UTC).
CivilDate local_date(std::int64_t calendar_seconds);

// "2025-03-04T15:00+09:00"; empty for the earliest stamp, which is what a card never reviewed
// holds.
std::string format_review_time(std::uint32_t date_stamp);

// The date stamp of a review time: "YYYY-MM-DD", then "T" or a space and "HH:MM" with optional
// ":SS", then "Z" or an offset "+HH:MM" (local time without one); "/" may separate the date's
// parts, and the month, the day and the hour may have one digit, as spreadsheets write them. An
// empty text is the earliest stamp, and so is any hour before it. Nothing when the text is no such
// time.
std::optional<std::uint32_t> parse_review_time(std::string_view text);

}  // namespace vantro::deck
