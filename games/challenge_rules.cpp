#include "games/challenge_rules.h"

namespace vantro {

namespace {

constexpr int kRises = 9;
// Step k is due once the rises' clock has run 120 + 60 k seconds: 180, 240, ... 660.
constexpr std::int64_t kFirstRiseBase = 120;
constexpr std::int64_t kRiseInterval = 60;

}  // namespace

void RankClock::escalate(std::int64_t now) {
  const std::int64_t running = now - counted_from;
  // Each test sees the step the one before it set, so a long wait makes several rises.
  for (int k = 1; k <= kRises; ++k) {
    if (running >= kFirstRiseBase + kRiseInterval * k && escalation_step == k - 1) {
      escalation_step = k;
      if (time_limit > kHardestTimeLimit) --time_limit;
    }
  }
}

void RankClock::answered_correctly(std::int64_t now) {
  if (escalation_step > 0 && time_limit == kHardestTimeLimit) {
    time_limit = starting_rank;
    escalation_step = 0;
    counted_from = now;
  }
}

}  // namespace vantro
