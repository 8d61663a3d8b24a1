#include "deck_tool/log/review_log_export.h"

#include <vector>

#include "deck_tool/log/answer_grades.h"

namespace vantro::deck {

namespace {

int state_number(ReviewKind kind) {
  switch (kind) {
    case ReviewKind::learning:
      return 1;
    case ReviewKind::review:
      return 2;
    case ReviewKind::relearning:
      return 3;
  }
  return 2;
}

}  // namespace

std::string export_review_log(const DeckLog& log) {
  std::string out = "card_id,review_time,review_rating,review_state,review_duration\n";
  const std::vector<ReviewKind> kinds = review_kinds(log.answers);
  const std::vector<std::int64_t> times = answer_milliseconds(log.answers);
  for (std::size_t i = 0; i < log.answers.size(); ++i) {
    const LoggedAnswer& answer = log.answers[i];
    const long long duration = answer.seconds < 0 ? 0 : answer.seconds * 1000LL;
    out += std::to_string(answer.card) + ',' + std::to_string(times[i]) + ',' +
           std::to_string(static_cast<int>(answer_rating(answer))) + ',' +
           std::to_string(state_number(kinds[i])) + ',' + std::to_string(duration) + '\n';
  }
  return out;
}

}  // namespace vantro::deck
