// The drill over work files that fail: each file operation of a drill over three cards failed
// in turn. A card is written back whole or not at all, the drill stops and says so, and the
// next drill starts on the card it stopped at.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/study/drill_scene.h"

namespace vantro::test {
namespace {

TEST(DrillFaults, AFailedReadOrWriteBackStopsTheDrillAndKeepsEveryCardWhole) {
  const std::vector<DeckCard> deck = plain_deck(3);
  int stopped = 0;
  for (int k = 1;; ++k) {
    DrillScene scene;
    scene.write_deck(deck);
    scene.skip_instructions();
    // Each card: a key shows the answer, RET takes the next; then ESC on the fourth showing.
    for (int card = 0; card < 3; ++card) {
      scene.sim.press_at(1 + 2 * card, 'x');
      scene.sim.press_at(1.5 + 2 * card, key::ret);
    }
    scene.sim.press_at(7, 'x');
    scene.sim.press_at(7.5, key::esc);
    scene.sim.press_at(8, ' ');  // the key a failure message waits for
    scene.sim.sim_files().fail_operation(k, EIO);
    ASSERT_TRUE(scene.drill()) << "operation " << k;
    if (!scene.sim.sim_files().fault_hit()) break;
    scene.sim.sim_files().clear_faults();

    // The cards are left in order 0, 1, 2; those whose write-back came before the failure
    // were written, the others are as they were.
    const std::vector<std::string>& log = scene.sim.sim_files().log();
    const std::string& failed = log.back();
    int written = 0;
    for (std::size_t i = 0; i + 1 < log.size(); ++i) written += log[i].starts_with("pwrite");
    const std::vector<HeaderRecord> headers = deck_headers(scene.ctx);
    for (int p = 0; p < 3; ++p) {
      const HeaderRecord original = DrillScene::original(deck, static_cast<std::size_t>(p));
      const HeaderRecord& now = headers[static_cast<std::size_t>(p)];
      if (p < written) {
        EXPECT_EQ(now.review_count, original.review_count + 1) << failed << " card " << p;
        EXPECT_EQ(now.date_stamp, kStartStamp) << failed << " card " << p;
      } else {
        EXPECT_EQ(now, original) << failed << " card " << p;
      }
    }
    ++stopped;
    EXPECT_EQ(scene.printed("学習を終わります。それまでの学習の記録は作業ファイルに残っています。"),
              1)
        << failed;
    EXPECT_EQ(scene.printed("確認したら、何かキーを押して下さい。"), 1) << failed;
    EXPECT_EQ(scene.ctx.settings.resume_position, written % 3) << failed;
  }
  // Each card's header read, text read and write-back, and card 0's two reads once more.
  EXPECT_EQ(stopped, 11);
}

}  // namespace
}  // namespace vantro::test
