#include "deck_tool/log/answer_grades.h"

#include <unordered_map>

#include "records/date_stamp.h"

namespace vantro::deck {

Rating answer_rating(const LoggedAnswer& answer) {
  if (answer.game) return answer.result == "right" ? Rating::good : Rating::again;
  if (answer.after.level <= 1) return Rating::again;
  if (answer.after.level < answer.before.level) return Rating::hard;
  if (answer.after.level == answer.before.level) return Rating::good;
  return Rating::easy;
}

std::vector<ReviewKind> review_kinds(const std::vector<LoggedAnswer>& answers) {
  struct CardSoFar {
    bool learning_day_known = false;
    std::int64_t learning_day = 0;
    std::int64_t last_day = 0;
    Rating last = Rating::good;
  };
  std::unordered_map<std::uint32_t, CardSoFar> cards;
  std::vector<ReviewKind> kinds;
  kinds.reserve(answers.size());
  for (const LoggedAnswer& answer : answers) {
    const auto [found, first] = cards.try_emplace(answer.card);
    CardSoFar& card = found->second;
    if (first && answer.before.date_stamp <= kEarliestDateStamp) {
      card.learning_day_known = true;
      card.learning_day = answer.local_day;
    }
    ReviewKind kind = ReviewKind::review;
    if (card.learning_day_known && answer.local_day == card.learning_day) {
      kind = ReviewKind::learning;
    } else if (!first && card.last == Rating::again && card.last_day == answer.local_day) {
      kind = ReviewKind::relearning;
    }
    kinds.push_back(kind);
    card.last = answer_rating(answer);
    card.last_day = answer.local_day;
  }
  return kinds;
}

std::vector<std::int64_t> answer_milliseconds(const std::vector<LoggedAnswer>& answers) {
  std::vector<std::int64_t> out;
  out.reserve(answers.size());
  std::int64_t last = 0;
  for (const LoggedAnswer& answer : answers) {
    std::int64_t ms = answer.time * 1000;
    // Oldest first: a later answer in the same second comes a millisecond after the one before.
    if (!out.empty() && ms <= last) ms = last + 1;
    out.push_back(ms);
    last = ms;
  }
  return out;
}

}  // namespace vantro::deck
