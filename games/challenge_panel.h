#pragma once
// Rows 3 and 4 of a challenge question: the rank, the penalty, the bonus, the seconds played,
// the high score and the score.

#include <cstdint>

namespace vantro {

class Console;

struct PanelValues {
  int time_limit = 10;
  int penalty = 0;
  std::int32_t bonus = 0;
  std::int32_t elapsed = 0;
  std::int32_t high_score = 0;
  std::int32_t score = 0;
};

void print_challenge_panel(Console& console, const PanelValues& values);

}  // namespace vantro
