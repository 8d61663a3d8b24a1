#pragma once
// A card's progress as Anki schedules it: the level as an interval in days, and the days of a
// collection counted from its creation.

#include <cstdint>

namespace vantro::deck {

// The interval a card of each level is given, level 1 first: a day for a word just met, half a
// year for one long known.
int interval_of_level(int level);

// The level whose interval is the longest not beyond `days`; a card in learning (no interval
// yet) is at level 1.
int level_of_interval(std::int64_t days);

inline constexpr std::int64_t kSecondsPerDay = 86400;

// The local midnight that starts the day of calendar time `t`.
std::int64_t local_midnight(std::int64_t t);

// Day `t` falls on, counted from the collection's creation time `crt` (day 0).
std::int64_t collection_day(std::int64_t crt, std::int64_t t);

}  // namespace vantro::deck
