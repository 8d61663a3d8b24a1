// What both games write into the review log: one answer a question settled, right, wrong or
// out of time, with the level and mark it gave the card and the answer time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/diagnosis_rules.h"
#include "tests/games/challenge_scene.h"
#include "tests/games/diagnosis_scene.h"
#include "tests/support/review_log_rows.h"

namespace vantro::test {
namespace {

TEST(GameLog, EachChallengeQuestionLogsItsResultAndTheMarkAMissGives) {
  ChallengeScene scene;
  attach_review_log(scene.ctx);
  scene.moves = {Move::right, Move::wrong, Move::wait, Move::late};
  scene.run();
  const std::vector<ChangeRow> rows = logged_changes(scene.ctx.current_dir / "VANTRO.HST.log");
  ASSERT_EQ(rows.size(), 4U);
  const char* const results[] = {"right", "wrong", "timeout", "right"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ChangeRow& row = rows[i];
    EXPECT_EQ(row.where, "challenge");
    EXPECT_EQ(row.result, results[i]) << i;
    EXPECT_EQ(row.card, i + 1);
    EXPECT_EQ(row.before.level, row.after.level) << "the challenge keeps the level";
    EXPECT_EQ(row.after.marker, i == 1 || i == 2 ? kMarked : kNotMarked) << i;
    EXPECT_EQ(row.after.review_count, row.before.review_count + 1);
  }
  // At rank A the time runs out after ten seconds; the late answer comes in the last one.
  EXPECT_EQ(rows[0].seconds, 0);
  EXPECT_EQ(rows[2].seconds, 10);
  EXPECT_EQ(rows[3].seconds, 9);
  // The game's marks reach the log with it: nothing waits for a save.
  EXPECT_FALSE(scene.ctx.review_log.pending());
}

TEST(GameLog, EachDiagnosisQuestionLogsTheLevelItsAnswerTimeGave) {
  DiagnosisScene scene;
  attach_review_log(scene.ctx);
  scene.moves = {right_after(0), right_after(5), wrong_after(1), time_out()};
  scene.run();
  const std::vector<ChangeRow> rows = logged_changes(scene.ctx.current_dir / "VANTRO.HST.log");
  ASSERT_EQ(rows.size(), 4U);
  struct Expected {
    const char* result;
    int seconds;
    std::uint8_t level;
    std::uint8_t marker;
  };
  const Expected expected[] = {
      {"right", 0, level_after_correct(0), kNotMarked},
      {"right", 5, level_after_correct(5), kNotMarked},
      {"wrong", 1, level_after_wrong(2), kMarked},
      {"timeout", -2, level_after_time_out(2), kMarked},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].where, "diagnosis");
    EXPECT_EQ(rows[i].result, expected[i].result) << i;
    if (expected[i].seconds >= 0) EXPECT_EQ(rows[i].seconds, expected[i].seconds) << i;
    EXPECT_EQ(rows[i].before.level, 2);
    EXPECT_EQ(rows[i].after.level, expected[i].level) << i;
    EXPECT_EQ(rows[i].after.marker, expected[i].marker) << i;
  }
}

}  // namespace
}  // namespace vantro::test
