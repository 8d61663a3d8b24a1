#pragma once
// Rows 3 and 4 of a diagnosis question: the rank, the two rates, the points and the keys.

namespace vantro {

class Console;

struct DiagnosisPanelValues {
  int time_limit = 10;
  double correct_rate = 0;
  double fast_rate = 0;
  int points = 0;
};

void print_diagnosis_panel(Console& console, const DiagnosisPanelValues& values);

}  // namespace vantro
