// Automatic flipping on the virtual clock: the answer after n seconds, the next card n later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editions/palm/palm_edition.h"
#include "tests/study/drill_scene.h"

namespace vantro::test {
namespace {

TEST(DrillTiming, AnIntervalOfNSecondsEndsWhenTheClockHasMovedOnNSeconds) {
  struct Case {
    double start;  // when the card appears (the instructions' keys)
    double until;  // the run stops here
    bool answer_shown;
    std::vector<int> shown;
  };
  // The phase starts in second 0, so the answer is due when the clock reads second 2:
  // 2 s after a card shown at once, 1.3 s after one shown at 0.7 s.
  const Case cases[] = {
      {0, 1.999, false, {0}},    {0, 2.002, true, {0}},   {0, 3.999, true, {0}},
      {0, 4.002, false, {0, 1}}, {0.7, 1.99, false, {0}}, {0.7, 2.01, true, {0}},
  };
  for (const Case& c : cases) {
    DrillScene scene(desktop_edition(), quick_options(c.until - c.start));
    const std::vector<DeckCard> deck = plain_deck(3);
    scene.write_deck(deck);
    scene.ctx.settings.flip_interval = 2;
    scene.skip_instructions(c.start);

    ASSERT_FALSE(scene.drill()) << c.until;
    EXPECT_EQ(scene.row(7).empty(), !c.answer_shown) << c.start << " until " << c.until;
    EXPECT_EQ(scene.shown_positions(), c.shown) << c.start << " until " << c.until;
    if (c.shown.size() == 2) {
      HeaderRecord left = DrillScene::original(deck, 0);
      left.review_count = 6;
      left.date_stamp = kStartStamp;
      EXPECT_EQ(scene.header_at(0), left) << "left by time: level as it was";
    }
  }
}

TEST(DrillTiming, FlippingByKeyNeverMovesOnByItself) {
  DrillScene scene(palm_edition(), quick_options(30));
  scene.write_deck(plain_deck(2));
  scene.sim.press_at(1, 'x');

  ASSERT_FALSE(scene.drill());
  EXPECT_EQ(scene.row(7), std::string(34, ' ') + "【 a0 】");
  EXPECT_EQ(scene.shown_positions(), (std::vector<int>{0}));
}

TEST(DrillTiming, AStampTakesTheHourTheCardWasLeftIn) {
  SimOptions options = quick_options();
  options.start_time += 3600 - 2;  // 09:59:58 in Japan
  DrillScene scene(palm_edition(), options);
  scene.write_deck(plain_deck(3));
  scene.sim.press_at(1, 'x');
  scene.sim.press_at(1.5, key::ret);  // 09:59:59
  scene.sim.press_at(2.5, 'x');
  scene.sim.press_at(3, key::ret);  // 10:00:01

  ASSERT_FALSE(scene.drill());
  EXPECT_EQ(scene.header_at(0).date_stamp, kStartStamp);
  EXPECT_EQ(scene.header_at(1).date_stamp, kStartStamp + 1);
}

}  // namespace
}  // namespace vantro::test
