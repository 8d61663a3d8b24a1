/*
 * Goes through the logged answers once and fills in the answer part of the deck's statistics.
 * stats must come with its dates set and per_day sized for first_day to last_day, at least one
 * day, as the counts are written by index and the busiest day is read from them. An answer outside
 * those days still counts in the total.
 */
#include "deck_tool/answer_stats.h"

#include <algorithm>
#include <map>

namespace vantro::deck {

void add_answer_stats(DeckStats& stats, const DeckLog& log) {
  AnswerStats answers;
  const std::int64_t today = day_number(stats.today);
  const std::int64_t first = day_number(stats.first_day);
  const std::int64_t last = day_number(stats.last_day);
  std::fill(stats.per_day.begin(), stats.per_day.end(), 0);
  std::map<std::size_t, int> lowered;
  for (const LoggedAnswer& answer : log.answers) {
    ++answers.answers;
    if (answer.date >= first && answer.date <= last) {
      ++stats.per_day[static_cast<std::size_t>(answer.date - first)];
    }
    // Negative for an answer dated after today, which the two windows below leave out.
    const std::int64_t days_ago = today - answer.date;
    if (days_ago >= 0 && days_ago < kRecentDays) {
      ++answers.recent;
      if (answer.after.level >= answer.before.level) ++answers.recent_kept;
    }
    if (days_ago >= 0 && days_ago < kStudyDays && answer.seconds > 0) {
      // Oldest day first: today goes into the last slot, yesterday into the one before.
      answers.seconds[static_cast<std::size_t>(kStudyDays - 1 - days_ago)] += answer.seconds;
    }
    if (answer.index && answer.after.level < answer.before.level) ++lowered[*answer.index];
  }
  answers.most_lowered.assign(lowered.begin(), lowered.end());
  // The map gives the cards by index, and the stable sort keeps that order among equals: counts of
  // 1, 3, 1 for cards 2, 5, 7 give 5, 2, 7. Cutting the list comes after, so the highest counts
  // stay.
  std::stable_sort(answers.most_lowered.begin(), answers.most_lowered.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  if (answers.most_lowered.size() > kListedCards) answers.most_lowered.resize(kListedCards);
  stats.busiest_day = *std::max_element(stats.per_day.begin(), stats.per_day.end());
  stats.answers = std::move(answers);
}

}  // namespace vantro::deck
