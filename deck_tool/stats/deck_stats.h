#pragma once
// A deck's learning history at a glance, as plain values: cards per level, how the review
// counts spread, how many cards have gone unseen for a week, a month, a year, the days of the
// last reviews over the last year, the cards longest unseen and the marked ones.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "card_format/history_rules.h"
#include "deck_tool/model/review_time.h"

namespace vantro::deck {

inline constexpr int kCalendarWeeks = 53;
inline constexpr int kCalendarDays = kCalendarWeeks * 7;
inline constexpr std::size_t kListedCards = 10;

// The groups of the review counts: 1, 2, 3 to 4, 5 to 8 ... each up to twice the last.
struct ReviewGroup {
  int least;
  int most;  // 0: no limit
};
inline constexpr ReviewGroup kReviewGroups[] = {{1, 1},  {2, 2},   {3, 4},   {5, 8},
                                                {9, 16}, {17, 32}, {33, 64}, {65, 0}};
inline constexpr std::size_t kReviewGroupCount = std::size(kReviewGroups);

// The spans of "unseen for": a week, a month, a year, in days.
inline constexpr int kUnseenDays[] = {7, 30, 365};

// The days over which the share of answers that kept or raised a card's level is counted, and
// those whose time of study is shown, today the last of them.
inline constexpr int kRecentDays = 30;
inline constexpr int kStudyDays = 14;

// What a deck's review log tells of its study.
struct AnswerStats {
  int answers = 0;
  int recent = 0;                         // answers of the last kRecentDays days
  int recent_kept = 0;                    // of them, those that kept or raised the card's level
  std::array<int, kStudyDays> seconds{};  // seconds studied a day, the oldest day first
  // The cards (by line) whose level answers lowered, and how often: most first, then by line,
  // at most kListedCards.
  std::vector<std::pair<std::size_t, int>> most_lowered;
};

struct DeckStats {
  int cards = 0;
  std::array<int, 6> levels{};  // index 0 is level 1
  int marked = 0;
  int never_reviewed = 0;                        // cards that still hold the earliest stamp
  std::array<int, kReviewGroupCount> reviews{};  // cards per group of review counts
  // Cards reviewed, last, at least a week, a month, a year before today (the never reviewed
  // apart).
  std::array<int, std::size(kUnseenDays)> unseen{};
  CivilDate today;
  // The calendar: whole weeks from Sunday to Saturday, the last holding last_day, which is
  // today; or, when no card was reviewed in that year, the day of the latest review, so that
  // an old deck still shows its year. A card counts on the local day of its last review; the
  // days after last_day hold nothing.
  CivilDate first_day;
  CivilDate last_day;
  bool calendar_before_today = false;
  std::vector<int> per_day;                 // kCalendarWeeks * 7 days from first_day
  int busiest_day = 0;                      // the most cards on one day of the calendar
  std::vector<std::size_t> longest_unseen;  // oldest review first, at most kListedCards
  std::vector<std::size_t> marked_cards;    // in registration order, every one
  // With a review log: the calendar counts answers a day, not last reviews.
  std::optional<AnswerStats> answers;
};

// `now` is the calendar time the calendar ends at, in seconds since 1970-01-01 00:00 UTC.
DeckStats deck_stats(const HistoryReading& deck, std::int64_t now);

// Sets the calendar's days, empty: the year to today, or, when the latest day studied
// (`latest_day`, a day_number) is older, the year to that day.
void set_calendar(DeckStats& stats, std::optional<std::int64_t> latest_day);

// How many of the four shades a day's count takes (0 for none, 4 for the busiest).
int shade_of(int count, int busiest);

}  // namespace vantro::deck
