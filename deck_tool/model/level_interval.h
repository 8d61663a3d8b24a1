#pragma once
// A card's level as the interval in days a scheduler gives it, the same for every program that
// schedules by intervals (Anki, Mnemosyne), and the hour at which a learner's day begins.

#include <cstdint>

namespace vantro::deck {

// The interval a card of each level is given, level 1 first: a day for a word just met, half a
// year for one long known.
int interval_of_level(int level);

// The level whose interval is the longest not beyond `days`; a card in learning (no interval
// yet) is at level 1.
int level_of_interval(std::int64_t days);

inline constexpr std::int64_t kSecondsPerDay = 86400;

// The hour of the night at which a learner's day begins, so that an answer at 00:30 still
// belongs to the day before (Anki's collections begin theirs so, unless told otherwise).
inline constexpr int kRolloverHour = 4;

}  // namespace vantro::deck
