#include "games/diagnosis_rules.h"

namespace vantro {

namespace {

struct LevelByTime {
  std::int64_t up_to_seconds;
  std::uint8_t level;
};

// Slower answers than the last row leave level 1.
constexpr LevelByTime kLevelsByTime[] = {{2, 6}, {3, 5}, {4, 4}, {5, 3}, {6, 2}};
constexpr std::uint8_t kSlowestLevel = 1;

// The first row whose bounds both rates reach gives the verdict.
struct VerdictRow {
  double correct_at_least;
  double fast_at_least;
  std::string_view verdict;
};

constexpr VerdictRow kVerdicts[] = {
    {90, 80, "Ａ◎,賞賛に値する優秀度"}, {90, 60, "Ａ○,十分に自慢できる"},
    {90, 40, "Ａ,優秀な単語力です"},    {90, 0, "Ｂ◎,確実だが判断が遅い"},
    {80, 60, "Ａ,優秀で自信が持てる"},  {80, 40, "Ｂ○,正確で鋭い単語力"},
    {80, 0, "Ｂ,正確だがスピード不足"}, {75, 60, "Ｃ◎,優秀に近い優良"},
    {75, 40, "Ｃ○,優良で鋭い単語力"},   {75, 0, "Ｃ,優良だがスピード不足"},
    {60, 0, "Ｄ,標準的な水準です"},     {50, 0, "Ｅ,もう一歩で標準値"},
    {40, 0, "Ｆ,基礎力不十分です"},     {30, 0, "Ｇ,反省と努力を要す"},
    {20, 0, "Ｈ,恥かしい限りです"},
};
constexpr std::string_view kLowestVerdict = "Ｉ,絶望的な単語力です";
constexpr std::string_view kTooFewQuestions = "不可能(最低２０題必要)";

}  // namespace

std::uint8_t level_after_correct(std::int64_t seconds) {
  for (const LevelByTime& row : kLevelsByTime) {
    if (seconds <= row.up_to_seconds) return row.level;
  }
  return kSlowestLevel;
}

std::uint8_t level_after_wrong(std::uint8_t level) { return level == 6 ? 5 : 1; }

std::uint8_t level_after_time_out(std::uint8_t level) { return level == 5 || level == 6 ? 5 : 1; }

double rate(int count, int asked) {
  if (asked < 1) return 0.0;
  return static_cast<double>(count) / asked * 100;
}

std::string_view diagnosis_verdict(int asked, double correct_rate, double fast_rate) {
  if (asked < kFewestQuestionsForVerdict) return kTooFewQuestions;
  for (const VerdictRow& row : kVerdicts) {
    if (correct_rate >= row.correct_at_least && fast_rate >= row.fast_at_least) return row.verdict;
  }
  return kLowestVerdict;
}

std::string_view diagnosis_verdict(const DiagnosisCounts& counts) {
  return diagnosis_verdict(counts.asked, rate(counts.correct, counts.asked),
                           rate(counts.fast, counts.asked));
}

}  // namespace vantro
