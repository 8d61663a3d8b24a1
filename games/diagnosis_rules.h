#pragma once
// The diagnosis game's rules as plain values: what a rank starts with and deducts, the level an
// answer leaves on its card, the two rates and the verdict they earn.

#include <cstdint>
#include <string_view>

namespace vantro {

// A correct answer within this many seconds counts as fast.
inline constexpr int kFastAnswerSeconds = 3;
// Fewer questions than this earn no verdict.
inline constexpr int kFewestQuestionsForVerdict = 20;

// By the rank's time limit L (10 for A down to 1 for J).
constexpr int starting_points(int time_limit) { return 100 * time_limit; }
constexpr int wrong_answer_deduction(int time_limit) { return 5 * time_limit; }
// Half the wrong answer's, rounded down.
constexpr int time_out_deduction(int time_limit) { return 5 * time_limit / 2; }
// Points never go below 0.
constexpr int deduct(int points, int deduction) {
  return points > deduction ? points - deduction : 0;
}

// The level a card gets from a correct answer after `seconds`.
std::uint8_t level_after_correct(std::int64_t seconds);
// From a wrong answer: a card at 6 drops to 5, any other to 1.
std::uint8_t level_after_wrong(std::uint8_t level);
// From a time out: a card at 5 or 6 is left at 5, any other drops to 1.
std::uint8_t level_after_time_out(std::uint8_t level);

// The questions settled so far and how they went.
struct DiagnosisCounts {
  int asked = 0;
  int correct = 0;
  int fast = 0;      // correct within kFastAnswerSeconds
  int withheld = 0;  // timed out
  int wrong() const { return asked - withheld - correct; }
};

// count / asked as a percentage; 0 while nothing was asked.
double rate(int count, int asked);

// The verdict (UTF-8) on `asked` questions with the correct rate and the fast rate, both in
// percent: a rate equal to a bound belongs to the band above it.
std::string_view diagnosis_verdict(int asked, double correct_rate, double fast_rate);
std::string_view diagnosis_verdict(const DiagnosisCounts& counts);

}  // namespace vantro
