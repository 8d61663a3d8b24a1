// The study drill's keys on the sim: grading, stepping, marking, the first key of a question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/study/drill_scene.h"

namespace vantro::test {
namespace {

struct Mode {
  const char* name;
  bool j_direction;
  std::int32_t interval;
};

class GradingKeys : public ::testing::TestWithParam<Mode> {};

TEST_P(GradingKeys, DigitsAndSpaceSetTheLevelAndEveryCardLeftIsStampedAndCounted) {
  const Mode mode = GetParam();
  DrillScene scene;
  const std::vector<DeckCard> deck = plain_deck(7);
  scene.write_deck(deck);
  scene.ctx.settings.flip_interval = mode.interval;
  scene.skip_instructions();
  // Any key reveals a question when flipping by key; space reveals it early when automatic.
  const int reveal = mode.interval == 0 ? 'x' : key::space;
  const int grades[] = {'1', '2', '3', '4', '5', '6', key::space};
  for (int i = 0; i < 7; ++i) {
    scene.sim.press_at(3 * i + 1, reveal);
    scene.sim.press_at(3 * i + 1.5, grades[i]);
  }
  scene.sim.press_at(22, reveal);
  scene.sim.press_at(22.5, key::esc);

  ASSERT_TRUE(scene.drill(mode.j_direction));

  EXPECT_EQ(scene.shown_positions(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 0}));
  for (int i = 0; i < 7; ++i) {
    HeaderRecord expected = DrillScene::original(deck, static_cast<std::size_t>(i));
    expected.level = static_cast<std::uint8_t>(i < 6 ? i + 1 : 6);
    expected.review_count = 6;
    expected.date_stamp = kStartStamp;
    EXPECT_EQ(scene.header_at(i), expected) << "position " << i;
  }
  for (int level = 1; level <= 6; ++level) {
    EXPECT_EQ(scene.printed("（ LEVEL " + std::to_string(level) + " ）として更新されました。"), 1)
        << level;
  }
  // Space grades 6 with its own notice, not the digit's.
  EXPECT_EQ(scene.printed("完全に暗記済み（ LEVEL 6 ）として処理します!"), 1);
  EXPECT_EQ(scene.ctx.settings.resume_position, 0);
  EXPECT_EQ(scene.ctx.settings.flip_interval, mode.interval);
  EXPECT_EQ(scene.row(1), "") << "the drill clears the screen when it ends";
}

INSTANTIATE_TEST_SUITE_P(DirectionsAndFlipModes, GradingKeys,
                         ::testing::Values(Mode{"JManual", true, 0}, Mode{"EManual", false, 0},
                                           Mode{"JAutomatic", true, 9},
                                           Mode{"EAutomatic", false, 9}),
                         [](const ::testing::TestParamInfo<Mode>& test) {
                           return std::string(test.param.name);
                         });

TEST(DrillSteps, ReturnAndBackSpaceWrapAroundAtBothEndsOfTheDeck) {
  struct Case {
    int n;
    std::int16_t resume;
    std::vector<int> keys;  // one per card, after the key that reveals it
    std::vector<int> shown;
    std::vector<int> reviews;  // per position, from 5
    std::int16_t resume_after;
  };
  const Case cases[] = {
      {3, 0, {key::bs, key::ret}, {0, 2, 0}, {6, 5, 6}, 0},
      {3, 2, {key::ret, key::bs}, {2, 0, 2}, {6, 5, 6}, 2},
      {3, 1, {key::ret, key::ret, key::ret}, {1, 2, 0, 1}, {6, 6, 6}, 1},
      {1, 0, {key::ret, key::bs, key::ret}, {0, 0, 0, 0}, {8}, 0},
      {3, 3, {}, {0}, {5, 5, 5}, 0},  // left over from a longer deck
      {3, 999, {}, {0}, {5, 5, 5}, 0},
  };
  for (const Case& c : cases) {
    DrillScene scene;
    scene.write_deck(plain_deck(c.n));
    scene.ctx.settings.resume_position = c.resume;
    scene.skip_instructions();
    double t = 1;
    for (int k : c.keys) {
      scene.sim.press_at(t, 'x');
      scene.sim.press_at(t + 0.5, k);
      t += 2;
    }
    scene.sim.press_at(t, 'x');
    scene.sim.press_at(t + 0.5, key::esc);

    ASSERT_TRUE(scene.drill());
    EXPECT_EQ(scene.shown_positions(), c.shown) << "deck of " << c.n << " from " << c.resume;
    for (int p = 0; p < c.n; ++p) {
      EXPECT_EQ(scene.header_at(p).review_count, c.reviews[static_cast<std::size_t>(p)])
          << "position " << p;
    }
    EXPECT_EQ(scene.ctx.settings.resume_position, c.resume_after);
  }
}

TEST(DrillSteps, OneCardDeckShowsPositionZeroOfLastPositionZero) {
  DrillScene scene;
  scene.write_deck(plain_deck(1));
  scene.skip_instructions();
  scene.sim.press_at(1, 'x');
  scene.sim.press_at(1.5, key::bs);

  ASSERT_FALSE(scene.drill());
  EXPECT_EQ(scene.row(1).substr(0, 17), " [No    0 /    0]");
  EXPECT_EQ(scene.row(1).substr(17, 35), " [INDEX    0] [TIMES   6] [LEVEL 2]");
}

TEST(DrillSteps, WrittenHeaderRecordHoldsEveryFieldInPlaceWithThirtyTwoBitStamp) {
  DrillScene scene;
  std::vector<DeckCard> deck = plain_deck(2);
  deck[1].review_count = 65535;  // wraps to 0, as the 16-bit count always did
  deck[1].level = 4;
  scene.write_deck(deck);
  scene.ctx.settings.resume_position = 1;
  scene.skip_instructions();
  scene.sim.press_at(1, 'x');
  scene.sim.press_at(1.5, key::tab);
  scene.sim.press_at(4, key::ret);

  ASSERT_FALSE(scene.drill());
  const std::string bytes = read_file(scene.dir / "VANTRO2.$$$");
  ASSERT_EQ(bytes.size(), 2 * kHeaderRecordSize);
  // Card 1, stamp 324048 (0x0004F1D0) little-endian, 0 reviews, level 4, marked.
  EXPECT_EQ(bytes.substr(kHeaderRecordSize),
            std::string("\x01\x00\xD0\xF1\x04\x00\x00\x00\x04\x01", kHeaderRecordSize));
  EXPECT_EQ(scene.header_at(0), DrillScene::original(deck, 0)) << "card 0 is only shown";
}

TEST(DrillQuestion, ByKeyTheFirstKeyWhateverItIsOnlyRevealsTheAnswer) {
  const int keys[] = {key::esc, 'P', 'p',      '3',     key::space, '-',
                      '+',      '*', key::tab, key::bs, key::ret,   key::extended + 72};
  for (int k : keys) {
    DrillScene scene;
    const std::vector<DeckCard> deck = plain_deck(2);
    scene.write_deck(deck);
    scene.skip_instructions();
    scene.sim.press_at(1, k);
    scene.sim.press_at(1.5, key::ret);
    scene.sim.press_at(2.5, 'x');
    scene.sim.press_at(3, key::esc);

    ASSERT_TRUE(scene.drill()) << k;
    EXPECT_EQ(scene.shown_positions(), (std::vector<int>{0, 1})) << k;
    HeaderRecord left = DrillScene::original(deck, 0);
    left.review_count = 6;
    left.date_stamp = kStartStamp;
    EXPECT_EQ(scene.header_at(0), left) << k;
    EXPECT_EQ(scene.ctx.settings.flip_interval, 0) << k;
    EXPECT_EQ(scene.sim.bells(), 0) << k;
    EXPECT_EQ(scene.printed("[ ＰＡＵＳＥ ]"), 0) << k;
  }
}

TEST(DrillQuestion, AutomaticallyEscBackSpaceAndSpaceOnlyRevealEarly) {
  for (int k : {key::esc, key::bs, key::space}) {
    DrillScene scene;
    scene.write_deck(plain_deck(3));
    scene.ctx.settings.flip_interval = 9;
    scene.ctx.settings.resume_position = 1;
    scene.skip_instructions();
    scene.sim.press_at(1, k);
    scene.sim.press_at(1.5, key::ret);

    ASSERT_FALSE(scene.drill()) << k;
    EXPECT_EQ(scene.shown_positions(), (std::vector<int>{1, 2})) << k;
    EXPECT_EQ(scene.header_at(1).level, 2) << k;
    EXPECT_EQ(scene.header_at(1).review_count, 6) << k;
    EXPECT_EQ(scene.row(7), "") << k;
  }
}

TEST(DrillQuestion, AutomaticallyOtherKeysAreReadAndIgnored) {
  for (int k : {int{'x'}, int{'3'}, key::tab, key::ret, int{'R'}, key::extended + 80}) {
    DrillScene scene;
    scene.write_deck(plain_deck(2));
    scene.ctx.settings.flip_interval = 9;
    scene.skip_instructions();
    scene.sim.press_at(1, k);

    ASSERT_FALSE(scene.drill()) << k;
    EXPECT_EQ(scene.row(7), "") << k;
    EXPECT_EQ(scene.shown_positions(), (std::vector<int>{0})) << k;
    EXPECT_EQ(scene.ctx.settings.flip_interval, 9) << k;
  }
}

TEST(DrillMark, TabMarksTheCardWithOneNoticeAndTheMarkIsWrittenWhenLeft) {
  DrillScene scene;
  scene.write_deck(plain_deck(2));
  scene.skip_instructions();
  scene.sim.press_at(1, 'x');
  scene.sim.press_at(1.5, key::tab);

  ASSERT_FALSE(scene.drill());
  EXPECT_EQ(scene.row(9), "") << "the notice goes after its second";
  EXPECT_EQ(scene.printed("                            <<<<  Marked ! >>>>\n"), 1);

  DrillScene again;
  again.write_deck(plain_deck(2));
  again.skip_instructions();
  again.sim.press_at(1, 'x');
  again.sim.press_at(1.5, key::tab);
  again.sim.press_at(1.6, key::ret);
  ASSERT_FALSE(again.drill());
  EXPECT_EQ(again.header_at(0).marker, kMarked);
  EXPECT_EQ(again.header_at(1).marker, kNotMarked);
}

TEST(DrillMark, TabTwiceShowsTheNoticeOnceButWaitsASecondEachTime) {
  struct Case {
    int tabs;
    const char* row7;  // a key at 4.5 s reveals the next card only if it is shown by then
  };
  for (const Case& c : {Case{1, "a1"}, Case{2, ""}}) {
    DrillScene scene(desktop_edition(), quick_options(3));
    scene.write_deck(plain_deck(2));
    scene.skip_instructions();
    scene.sim.press_at(1, 'x');
    for (int i = 0; i < c.tabs; ++i) scene.sim.press_at(1.5 + 0.1 * i, key::tab);
    scene.sim.press_at(1.7, key::ret);
    scene.sim.press_at(4.5, 'x');

    ASSERT_FALSE(scene.drill());
    EXPECT_EQ(scene.printed("<<<<  Marked ! >>>>"), 1) << c.tabs;
    EXPECT_EQ(scene.shown_positions(), (std::vector<int>{0, 1})) << c.tabs;
    const std::string row7 = scene.row(7);
    EXPECT_EQ(row7.empty() ? "" : row7.substr(row7.find_first_not_of(' ')),
              std::string(c.row7).empty() ? "" : std::string("【 ") + c.row7 + " 】")
        << c.tabs;
  }
}

TEST(DrillEnd, EscAfterTabLeavesTheCardExactlyAsItWas) {
  DrillScene scene;
  const std::vector<DeckCard> deck = plain_deck(2);
  scene.write_deck(deck);
  const std::string before = read_file(scene.dir / "VANTRO2.$$$");
  scene.skip_instructions();
  scene.sim.press_at(1, 'x');
  scene.sim.press_at(1.5, key::ret);
  scene.sim.press_at(2.5, 'x');
  scene.sim.press_at(3, key::tab);
  scene.sim.press_at(3.1, key::esc);

  ASSERT_TRUE(scene.drill());
  const std::string after = read_file(scene.dir / "VANTRO2.$$$");
  EXPECT_EQ(after.substr(kHeaderRecordSize), before.substr(kHeaderRecordSize));
  EXPECT_EQ(scene.header_at(1), DrillScene::original(deck, 1));
  EXPECT_EQ(scene.header_at(0).review_count, 6);
  EXPECT_EQ(scene.ctx.settings.resume_position, 1);
}

TEST(DrillEnd, ExtendedAndUnknownKeysInTheAnswerDoNothing) {
  DrillScene scene;
  const std::vector<DeckCard> deck = plain_deck(2);
  scene.write_deck(deck);
  scene.skip_instructions();
  scene.sim.press_at(1, 'x');
  scene.sim.press_at(1.5, key::extended + 72);
  scene.sim.press_at(1.6, key::del);
  scene.sim.press_at(1.7, '0');
  scene.sim.press_at(1.8, '7');
  scene.sim.press_at(1.9, 'r');
  scene.sim.press_at(2.0, key::esc);

  ASSERT_TRUE(scene.drill());
  EXPECT_EQ(scene.header_at(0), DrillScene::original(deck, 0));
  EXPECT_EQ(scene.shown_positions(), (std::vector<int>{0}));
}

// The work files are held from the load to the save: what happens to their names meanwhile
// cannot take the deck away.
TEST(DrillStart, WorkFilesDeletedDuringTheRunStillHoldTheDeck) {
  DrillScene scene;
  const std::vector<DeckCard> deck = plain_deck(2);
  scene.write_deck(deck);
  std::filesystem::remove(scene.dir / "VANTRO1.$$$");
  std::filesystem::remove(scene.dir / "VANTRO2.$$$");
  scene.skip_instructions();
  scene.sim.press_at(1, key::ret);  // shows the answer
  scene.sim.press_at(2, '3');       // grades card 0; its notice stays a second
  scene.sim.press_at(5, key::ret);
  scene.sim.press_at(6, key::esc);  // leaves card 1 as it was
  ASSERT_TRUE(scene.drill());
  EXPECT_EQ(scene.shown_positions(), (std::vector<int>{0, 1}));
  const std::vector<HeaderRecord> headers = deck_headers(scene.ctx);
  EXPECT_EQ(headers[0].level, 3);
  EXPECT_EQ(headers[0].review_count, deck[0].review_count + 1);
  EXPECT_EQ(headers[1], DrillScene::original(deck, 1));
}

}  // namespace
}  // namespace vantro::test
