#include "deck_tool/stats/deck_stats.h"

#include <algorithm>
#include <numeric>

#include "records/date_stamp.h"

namespace vantro::deck {

DeckStats deck_stats(const HistoryReading& deck, std::int64_t now) {
  DeckStats stats;
  stats.cards = static_cast<int>(deck.headers.size());
  stats.today = local_date(now);
  std::uint32_t latest = 0;
  for (const HeaderRecord& header : deck.headers) latest = std::max(latest, header.date_stamp);
  set_calendar(stats, latest > kEarliestDateStamp
                          ? std::optional(day_number(local_date(calendar_time_of(latest))))
                          : std::nullopt);
  const std::int64_t first = day_number(stats.first_day);
  const std::int64_t last = day_number(stats.last_day);

  for (std::size_t i = 0; i < deck.headers.size(); ++i) {
    const HeaderRecord& header = deck.headers[i];
    ++stats.levels[std::clamp<int>(header.level, 1, 6) - 1];
    if (header.marker == kMarked) {
      ++stats.marked;
      stats.marked_cards.push_back(i);
    }
    for (std::size_t g = 0; g < kReviewGroupCount; ++g) {
      const ReviewGroup group = kReviewGroups[g];
      if (header.review_count >= group.least &&
          (group.most == 0 || header.review_count <= group.most)) {
        ++stats.reviews[g];
      }
    }
    if (header.date_stamp <= kEarliestDateStamp) {
      ++stats.never_reviewed;
      continue;
    }
    const std::int64_t day = day_number(local_date(calendar_time_of(header.date_stamp)));
    for (std::size_t u = 0; u < std::size(kUnseenDays); ++u) {
      if (day_number(stats.today) - day >= kUnseenDays[u]) ++stats.unseen[u];
    }
    if (day >= first && day <= last) ++stats.per_day[static_cast<std::size_t>(day - first)];
  }
  stats.busiest_day = *std::max_element(stats.per_day.begin(), stats.per_day.end());

  std::vector<std::size_t> order(deck.headers.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return deck.headers[a].date_stamp < deck.headers[b].date_stamp;
  });
  order.resize(std::min(order.size(), kListedCards));
  stats.longest_unseen = std::move(order);
  return stats;
}

void set_calendar(DeckStats& stats, std::optional<std::int64_t> latest_day) {
  std::int64_t last = day_number(stats.today);
  stats.calendar_before_today = false;
  if (latest_day && *latest_day <= last - kCalendarDays) {
    last = *latest_day;
    stats.calendar_before_today = true;
  }
  stats.last_day = civil_date(last);
  // Day 0 was a Thursday; the calendar's last week starts on the Sunday of last_day's.
  const std::int64_t weekday = ((last + 4) % 7 + 7) % 7;
  stats.first_day = civil_date(last - weekday - (kCalendarDays - 7));
  stats.per_day.assign(kCalendarDays, 0);
}

int shade_of(int count, int busiest) {
  if (count <= 0 || busiest <= 0) return 0;
  return std::min(4, (count * 4 + busiest - 1) / busiest);
}

}  // namespace vantro::deck
