#include "deck_tool/stats/answer_stats.h"

#include <algorithm>
#include <map>

namespace vantro::deck {

void add_answer_stats(DeckStats& stats, const DeckLog& log) {
  AnswerStats answers;
  const std::int64_t today = day_number(stats.today);
  // A calendar that ends before today for want of a review in the last year ends at the latest
  // answer instead, when it is later: the history file may not have been saved since.
  if (stats.calendar_before_today) {
    std::int64_t latest = day_number(stats.last_day);
    for (const LoggedAnswer& answer : log.answers) latest = std::max(latest, answer.date);
    set_calendar(stats, latest);
  }
  std::fill(stats.per_day.begin(), stats.per_day.end(), 0);
  const std::int64_t first = day_number(stats.first_day);
  const std::int64_t last = day_number(stats.last_day);
  std::map<std::size_t, int> lowered;
  for (const LoggedAnswer& answer : log.answers) {
    ++answers.answers;
    if (answer.date >= first && answer.date <= last) {
      ++stats.per_day[static_cast<std::size_t>(answer.date - first)];
    }
    const std::int64_t days_ago = today - answer.date;
    if (days_ago >= 0 && days_ago < kRecentDays) {
      ++answers.recent;
      if (answer.after.level >= answer.before.level) ++answers.recent_kept;
    }
    if (days_ago >= 0 && days_ago < kStudyDays && answer.seconds > 0) {
      answers.seconds[static_cast<std::size_t>(kStudyDays - 1 - days_ago)] += answer.seconds;
    }
    if (answer.index && answer.after.level < answer.before.level) ++lowered[*answer.index];
  }
  answers.most_lowered.assign(lowered.begin(), lowered.end());
  std::stable_sort(answers.most_lowered.begin(), answers.most_lowered.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  if (answers.most_lowered.size() > kListedCards) answers.most_lowered.resize(kListedCards);
  stats.busiest_day = *std::max_element(stats.per_day.begin(), stats.per_day.end());
  stats.answers = std::move(answers);
}

}  // namespace vantro::deck
