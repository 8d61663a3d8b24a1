// The diagnosis game's rules as plain values: ranks, levels by answer time, the verdict.

#include "games/diagnosis_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vantro {
namespace {

TEST(DiagnosisRules, EachRankStartsWithItsPointsAndDeductsForWrongAnswersAndTimeOuts) {
  struct Row {
    char rank;
    int time_limit;
    int points;
    int wrong;
    int time_out;
  };
  const Row rows[] = {
      {'A', 10, 1000, 50, 25}, {'B', 9, 900, 45, 22}, {'C', 8, 800, 40, 20}, {'D', 7, 700, 35, 17},
      {'E', 6, 600, 30, 15},   {'F', 5, 500, 25, 12}, {'G', 4, 400, 20, 10}, {'H', 3, 300, 15, 7},
      {'I', 2, 200, 10, 5},    {'J', 1, 100, 5, 2},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(starting_points(r.time_limit), r.points) << r.rank;
    EXPECT_EQ(wrong_answer_deduction(r.time_limit), r.wrong) << r.rank;
    EXPECT_EQ(time_out_deduction(r.time_limit), r.time_out) << r.rank;
  }
  // Points never go below 0.
  EXPECT_EQ(deduct(100, 5), 95);
  EXPECT_EQ(deduct(5, 5), 0);
  EXPECT_EQ(deduct(3, 5), 0);
  EXPECT_EQ(deduct(0, 2), 0);
}

TEST(DiagnosisRules, ACorrectAnswerSetsTheLevelByItsTime) {
  const int levels_by_second[] = {6, 6, 6, 5, 4, 3, 2, 1, 1, 1, 1};
  for (int seconds = 0; seconds <= 10; ++seconds) {
    EXPECT_EQ(level_after_correct(seconds), levels_by_second[seconds]) << seconds << " s";
  }
}

TEST(DiagnosisRules, AMissKeepsOnlyHighLevelsNearTheTop) {
  struct Row {
    int level;
    int after_wrong;
    int after_time_out;
  };
  for (const Row r : {Row{6, 5, 5}, Row{5, 1, 5}, Row{4, 1, 1}, Row{2, 1, 1}, Row{1, 1, 1}}) {
    const auto level = static_cast<std::uint8_t>(r.level);
    EXPECT_EQ(level_after_wrong(level), r.after_wrong) << r.level;
    EXPECT_EQ(level_after_time_out(level), r.after_time_out) << r.level;
  }
}

TEST(DiagnosisRules, RatesArePercentagesOfTheQuestionsAsked) {
  EXPECT_EQ(rate(0, 0), 0.0);
  EXPECT_EQ(rate(5, 0), 0.0);
  EXPECT_EQ(rate(27, 30), 90.0);
  EXPECT_EQ(rate(24, 30), 80.0);
  EXPECT_NEAR(rate(26, 30), 86.67, 0.01);
  const DiagnosisCounts counts{30, 26, 21, 1};
  EXPECT_EQ(counts.wrong(), 3);
}

// Just under a bound, as a double.
double under(double bound) { return std::nextafter(bound, 0.0); }

TEST(DiagnosisRules, TheVerdictTakesARateEqualToABoundIntoTheBandAbove) {
  struct Case {
    double correct;
    double fast;
    const char* verdict;
  };
  const Case cases[] = {
      {100, 100, "Ａ◎,賞賛に値する優秀度"},
      {90, 80, "Ａ◎,賞賛に値する優秀度"},
      {90, under(80), "Ａ○,十分に自慢できる"},
      {90, 60, "Ａ○,十分に自慢できる"},
      {90, under(60), "Ａ,優秀な単語力です"},
      {90, 40, "Ａ,優秀な単語力です"},
      {90, under(40), "Ｂ◎,確実だが判断が遅い"},
      {100, 0, "Ｂ◎,確実だが判断が遅い"},
      {under(90), 100, "Ａ,優秀で自信が持てる"},
      {80, 60, "Ａ,優秀で自信が持てる"},
      {80, under(60), "Ｂ○,正確で鋭い単語力"},
      {80, 40, "Ｂ○,正確で鋭い単語力"},
      {80, under(40), "Ｂ,正確だがスピード不足"},
      {under(80), 100, "Ｃ◎,優秀に近い優良"},
      {75, 60, "Ｃ◎,優秀に近い優良"},
      {75, under(60), "Ｃ○,優良で鋭い単語力"},
      {75, 40, "Ｃ○,優良で鋭い単語力"},
      {75, under(40), "Ｃ,優良だがスピード不足"},
      {under(75), 100, "Ｄ,標準的な水準です"},
      {60, 0, "Ｄ,標準的な水準です"},
      {under(60), 100, "Ｅ,もう一歩で標準値"},
      {50, 0, "Ｅ,もう一歩で標準値"},
      {under(50), 100, "Ｆ,基礎力不十分です"},
      {40, 0, "Ｆ,基礎力不十分です"},
      {under(40), 100, "Ｇ,反省と努力を要す"},
      {30, 0, "Ｇ,反省と努力を要す"},
      {under(30), 100, "Ｈ,恥かしい限りです"},
      {20, 0, "Ｈ,恥かしい限りです"},
      {under(20), 100, "Ｉ,絶望的な単語力です"},
      {0, 0, "Ｉ,絶望的な単語力です"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(diagnosis_verdict(20, c.correct, c.fast), c.verdict)
        << "R " << c.correct << ", T " << c.fast;
  }
}

TEST(DiagnosisRules, TheVerdictOfCountedAnswers) {
  struct Case {
    DiagnosisCounts counts;
    const char* verdict;
  };
  const Case cases[] = {
      // 27 of 30 right, 24 of them fast: R and T exactly on their bounds.
      {{30, 27, 24, 0}, "Ａ◎,賞賛に値する優秀度"},
      // R 86.7, T 70.0.
      {{30, 26, 21, 0}, "Ａ,優秀で自信が持てる"},
      // Fewer than twenty questions earn no verdict, however well answered.
      {{19, 19, 19, 0}, "不可能(最低２０題必要)"},
      {{20, 20, 20, 0}, "Ａ◎,賞賛に値する優秀度"},
      {{0, 0, 0, 0}, "不可能(最低２０題必要)"},
      {{20, 0, 0, 20}, "Ｉ,絶望的な単語力です"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(diagnosis_verdict(c.counts), c.verdict)
        << c.counts.correct << " of " << c.counts.asked << ", " << c.counts.fast << " fast";
  }
}

}  // namespace
}  // namespace vantro
