#pragma once
// A card's progress as Anki schedules it: the days of a collection counted from its creation
// (the level as an interval is level_interval.h).
//
// A collection counts its days by calendar dates in the learner's zone: day 0 is the date of
// its creation time `crt` (in the UTC offset it had then, kept beside it), and each day begins
// at the rollover hour, so that an answer at 00:30 still belongs to the day before. A card is
// due on the day its number gives. Counted so, summer time never moves a card to another day.

#include <cstdint>
#include <optional>

#include "deck_tool/model/level_interval.h"

namespace vantro::deck {

// Local time's offset at calendar time `t` as Anki keeps it: minutes west of UTC (Japan -540).
std::int64_t minutes_west_at(std::int64_t t);

// The local calendar date of `t`, as days since 1970-01-01.
std::int64_t local_day(std::int64_t t);

// The calendar time of `hour`:00 local time on date `day` (days since 1970-01-01).
std::int64_t local_time_on(std::int64_t day, int hour);

// How a new collection counts its days, when its earliest answer was at `first`: it was
// created at the start of the collection day that holds `first`, at the rollover hour, so that
// no answer comes before day 0.
struct CollectionDays {
  std::int64_t created = 0;          // crt
  std::int64_t creation_offset = 0;  // minutes west of UTC at `created`
};
CollectionDays collection_days_from(std::int64_t first);

// The collection day on which a card answered at `answered` with an interval of `interval`
// days falls due: the local date of the answer plus the interval, whatever its hour.
std::int64_t due_day(const CollectionDays& days, std::int64_t answered, std::int64_t interval);

// Back from a collection's day `day` to calendar time: local midnight of its date. The date of
// day 0 is that of `created` in `creation_offset` where the collection keeps one, and in local
// time where it does not (collections of older versions).
std::int64_t start_of_collection_day(std::int64_t created,
                                     std::optional<std::int64_t> creation_offset, std::int64_t day);

}  // namespace vantro::deck
