// What the drill writes into the review log: one answer for every card it leaves, forward or
// back, with what changed, and each answer on the disk once the next card is on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/review_log_reading.h"
#include "tests/study/drill_scene.h"
#include "tests/support/review_log_rows.h"

namespace vantro::test {
namespace {

struct Expected {
  std::uint32_t card;
  std::string result;
  std::uint8_t level_before, level_after;
  std::uint8_t mark_before, mark_after;
  std::uint16_t count_before;
};

TEST(DrillLog, EachKeyThatLeavesACardLogsOneAnswerWithWhatItChanged) {
  for (const bool j_direction : {true, false}) {
    DrillScene scene;
    scene.write_deck(plain_deck(5));
    attach_review_log(scene.ctx);
    scene.skip_instructions();
    // Each card: a key shows the answer, then the key that leaves it.
    const std::vector<std::vector<int>> leaving = {
        {'4'}, {key::space}, {key::ret}, {key::bs}, {key::tab, key::ret}};
    double at = 1;
    for (const std::vector<int>& keys : leaving) {
      scene.sim.press_at(at, 'x');
      for (const int k : keys) scene.sim.press_at(at += 0.5, k);
      at += 3;
    }
    scene.sim.press_at(at, 'x');
    scene.sim.press_at(at + 0.5, key::esc);
    ASSERT_TRUE(scene.drill(j_direction));

    // Cards 0, 1, 2, 3, back to 2 and on; ESC on card 3 is no answer.
    const Expected expected[] = {
        {1, "forward", 2, 4, kNotMarked, kNotMarked, 5},
        {2, "forward", 2, 6, kNotMarked, kNotMarked, 5},
        {3, "forward", 2, 2, kNotMarked, kNotMarked, 5},
        {4, "back", 2, 2, kNotMarked, kNotMarked, 5},
        {3, "forward", 2, 2, kNotMarked, kMarked, 6},
    };
    const std::vector<ChangeRow> rows = logged_changes(scene.dir / "VANTRO.HST.log");
    ASSERT_EQ(rows.size(), std::size(expected)) << j_direction;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const ChangeRow& row = rows[i];
      const Expected& e = expected[i];
      EXPECT_EQ(row.kind, "answer");
      EXPECT_EQ(row.sequence, i + 1);
      EXPECT_EQ(row.session, rows[0].session);
      EXPECT_EQ(row.where, j_direction ? "drill-J" : "drill-E");
      EXPECT_EQ(row.flip, "manual");
      EXPECT_EQ(row.card, e.card) << i;
      EXPECT_EQ(row.result, e.result) << i;
      const std::uint32_t stamp_before = e.count_before == 5 ? kOldStamp : kStartStamp;
      EXPECT_EQ(row.before,
                (CardHistory{e.level_before, e.mark_before, e.count_before, stamp_before}))
          << i;
      EXPECT_EQ(row.after,
                (CardHistory{e.level_after, e.mark_after,
                             static_cast<std::uint16_t>(e.count_before + 1), kStartStamp}))
          << i;
    }
  }
}

TEST(DrillLog, ACardTheTimerMovesOnLogsTheSecondsItWasShown) {
  DrillScene scene(desktop_edition(), quick_options(10));
  scene.write_deck(plain_deck(3));
  scene.ctx.settings.flip_interval = 2;
  attach_review_log(scene.ctx);
  scene.skip_instructions();
  // ESC in the question shows the answer; the second ends the drill on card 2.
  scene.sim.press_at(9, key::esc);
  scene.sim.press_at(9.5, key::esc);
  ASSERT_TRUE(scene.drill());
  const std::vector<ChangeRow> rows = logged_changes(scene.dir / "VANTRO.HST.log");
  ASSERT_EQ(rows.size(), 2U);
  for (const ChangeRow& row : rows) {
    EXPECT_EQ(row.flip, "timed");
    EXPECT_EQ(row.result, "forward");
    EXPECT_EQ(row.seconds, 4) << "two seconds of question, two of answer";
    EXPECT_EQ(row.before.level, row.after.level);
  }
}

// Regression guard for a session that ends without its save: the answer to a card is on the
// disk while the next card waits for its key, before anything else happens.
TEST(DrillLog, EveryAnswerIsOnTheDiskWhileTheNextCardWaits) {
  for (int answered = 0; answered <= 3; ++answered) {
    DrillScene scene;
    scene.write_deck(plain_deck(5));
    attach_review_log(scene.ctx);
    scene.skip_instructions();
    for (int card = 0; card < answered; ++card) {
      scene.sim.press_at(1 + 2 * card, 'x');
      scene.sim.press_at(1.5 + 2 * card, key::ret);
    }
    // The script runs out at the next card's question: the program is cut off there.
    ASSERT_FALSE(scene.drill());
    EXPECT_EQ(logged_changes(scene.dir / "VANTRO.HST.log").size(),
              static_cast<std::size_t>(answered));
    // A deck without a log gets none until its first answer.
    EXPECT_EQ(std::filesystem::exists(scene.dir / "VANTRO.HST.log"), answered > 0);
  }
}

// Each file operation of a drill over three cards failed in turn, the log's among them, with
// and without a short write first: the log stays one of ours, and once the fault is gone it
// holds every answer the work files hold, each once.
TEST(DrillLog, AFailedAppendIsMadeGoodByTheNextOneAndNothingIsCountedTwice) {
  for (const bool short_transfer : {false, true}) {
    int log_faults = 0;
    for (int k = 1;; ++k) {
      DrillScene scene;
      scene.write_deck(plain_deck(3));
      attach_review_log(scene.ctx);
      scene.skip_instructions();
      for (int card = 0; card < 3; ++card) {
        scene.sim.press_at(1 + 2 * card, 'x');
        scene.sim.press_at(1.5 + 2 * card, key::ret);
      }
      scene.sim.press_at(7, 'x');
      scene.sim.press_at(7.5, key::esc);
      scene.sim.press_at(8, ' ');  // the key a failure message waits for
      scene.sim.sim_files().fail_operation(k, EIO, short_transfer);
      ASSERT_TRUE(scene.drill()) << "operation " << k;
      if (!scene.sim.sim_files().fault_hit()) break;
      const std::string failed = scene.sim.sim_files().log().at(static_cast<std::size_t>(k - 1));
      log_faults += failed.find(".log") != std::string::npos;
      scene.sim.sim_files().clear_faults();
      ASSERT_TRUE(scene.ctx.review_log.flush()) << failed;

      std::size_t written = 0;
      for (const HeaderRecord& header : deck_headers(scene.ctx))
        written += header.review_count == 6;
      if (!std::filesystem::exists(scene.dir / "VANTRO.HST.log")) {
        EXPECT_EQ(written, 0U) << failed;
        continue;
      }
      const ReviewLogReading reading = read_review_log(read_file(scene.dir / "VANTRO.HST.log"));
      ASSERT_TRUE(reading.ours) << failed;
      EXPECT_FALSE(reading.torn) << failed;
      EXPECT_EQ(reading.answers, written) << failed;
      EXPECT_EQ(reading.cards.size(), 3U) << failed;
    }
    EXPECT_GE(log_faults, 3) << short_transfer;
  }
}

}  // namespace
}  // namespace vantro::test
