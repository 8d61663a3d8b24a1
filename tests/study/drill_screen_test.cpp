// What the drill shows: the whole card screen, the two sides, pause, the flip interval keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/study/drill_scene.h"
#include "tests/support/screen_text.h"

namespace vantro::test {
namespace {

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

TEST(DrillScreen, ShowsStatusKeyHelpQuestionAndAnswerOnTheirRows) {
  DrillScene scene;
  std::vector<DeckCard> deck = plain_deck(2);
  deck[1] = {sjis("果物"), sjis("りんご"), "apple", 5, 3, kNotMarked, kOldStamp};
  scene.write_deck(deck);
  scene.ctx.settings.resume_position = 1;
  scene.skip_instructions();
  scene.sim.press_at(1, 'x');

  ASSERT_FALSE(scene.drill());
  EXPECT_EQ(scene.sim.screen().dump(),
            screen_of({
                " [No    1 /    1] [INDEX    1] [TIMES   5] [LEVEL 3] [履歴'20年 3月 1日PM 2時]",
                "",
                " [ 1(未熟)～ 6 or SPC(熟知)][ RET--次 ][ BS-- 前 ][ TAB-- ﾏｰｸ ][ ESC -- 終了 ]",
                " [ P-- 一時停止 / R-- 再開 ][ (+)加速 ][ (-)減速 ][ (*)--手動 ][ 間隔  ∞ 秒 ]",
                blanks(29) + "【 りんご 】[ 果物 ]",
                "",
                blanks(32) + "【 apple 】",
            }));
}

TEST(DrillScreen, EachDirectionAsksOneSideAndAnswersWithTheOther) {
  struct Case {
    bool j_direction;
    const char* item1;
    std::string row5;
    std::string row7;
  };
  const Case cases[] = {
      {true, "果物", blanks(29) + "【 りんご 】[ 果物 ]", blanks(32) + "【 apple 】"},
      {false, "果物", blanks(32) + "【 apple 】", blanks(29) + "【 りんご 】[ 果物 ]"},
      // Without item 1 the side is centred on item 2 alone.
      {true, "", blanks(32) + "【 りんご 】", blanks(32) + "【 apple 】"},
      {false, "", blanks(32) + "【 apple 】", blanks(32) + "【 りんご 】"},
  };
  for (const Case& c : cases) {
    DrillScene scene;
    scene.write_deck({{sjis(c.item1), sjis("りんご"), "apple"}});
    scene.ctx.settings.flip_interval = 9;
    scene.skip_instructions();
    scene.sim.press_at(1, key::space);

    ASSERT_FALSE(scene.drill(c.j_direction));
    EXPECT_EQ(scene.row(5), c.row5) << c.j_direction << " " << c.item1;
    EXPECT_EQ(scene.row(7), c.row7) << c.j_direction << " " << c.item1;
    EXPECT_EQ(scene.row(4),
              " [ P-- 一時停止 / R-- 再開 ][ (+)加速 ][ (-)減速 ][ (*)--手動 ][ 間隔   9 秒 ]");
  }
}

TEST(DrillScreen, LongestSidesAreNotIndented) {
  DrillScene scene;
  scene.write_deck({{std::string(30, 'a'), std::string(40, 'b'), std::string(50, 'c')}});
  scene.skip_instructions();
  scene.sim.press_at(1, 'x');

  ASSERT_FALSE(scene.drill());
  EXPECT_EQ(scene.row(5), "【 " + std::string(40, 'b') + " 】[ " + std::string(30, 'a') + " ]");
  EXPECT_EQ(scene.row(7), blanks(10) + "【 " + std::string(50, 'c') + " 】");
}

TEST(DrillPause, ShowsItsNoticeInEitherPhaseAndIgnoresKeysUntilR) {
  struct Case {
    std::int32_t interval;
    bool in_answer;
    std::string row6;
  };
  const Case cases[] = {
      {9, false, blanks(29) + "[ ＰＡＵＳＥ ]"},
      {0, true, blanks(29) + " [ ＰＡＵＳＥ ]"},
      {9, true, blanks(29) + " [ ＰＡＵＳＥ ]"},
  };
  for (const Case& c : cases) {
    DrillScene scene;
    const std::vector<DeckCard> deck = plain_deck(2);
    scene.write_deck(deck);
    scene.ctx.settings.flip_interval = c.interval;
    scene.skip_instructions();
    if (c.in_answer) scene.sim.press_at(1, key::space);
    scene.sim.press_at(1.5, 'P');
    for (int k : {int{'3'}, key::esc, key::ret, key::space, int{'p'}, key::tab})
      scene.sim.press_at(1.6, k);

    ASSERT_FALSE(scene.drill());
    EXPECT_EQ(scene.row(6), c.row6) << c.interval << c.in_answer;
    EXPECT_EQ(scene.header_at(0), DrillScene::original(deck, 0));
    EXPECT_EQ(scene.shown_positions(), (std::vector<int>{0}));
  }
}

TEST(DrillPause, ResumeThenReturnShowsTheSameCardAgainButAtZeroMovesOn) {
  struct Case {
    std::int16_t resume;
    std::vector<int> shown;
    std::vector<int> reviews;
  };
  const Case cases[] = {
      {1, {1, 1, 2}, {5, 7, 5}},
      {0, {0, 1, 2}, {6, 6, 5}},
  };
  for (const Case& c : cases) {
    DrillScene scene;
    scene.write_deck(plain_deck(3));
    scene.ctx.settings.resume_position = c.resume;
    scene.skip_instructions();
    scene.sim.press_at(1, 'x');
    scene.sim.press_at(1.5, 'p');
    scene.sim.press_at(2, 'r');
    scene.sim.press_at(2.5, key::ret);
    scene.sim.press_at(3.5, 'x');
    scene.sim.press_at(4, key::ret);

    ASSERT_FALSE(scene.drill());
    EXPECT_EQ(scene.shown_positions(), c.shown) << c.resume;
    for (int p = 0; p < 3; ++p) {
      EXPECT_EQ(scene.header_at(p).review_count, c.reviews[static_cast<std::size_t>(p)])
          << c.resume << " position " << p;
    }
    EXPECT_EQ(scene.row(6), "") << "resuming clears the notice";
  }
  DrillScene scene;
  scene.write_deck(plain_deck(3));
  scene.ctx.settings.resume_position = 1;
  scene.skip_instructions();
  scene.sim.press_at(1, 'x');
  scene.sim.press_at(1.5, 'P');
  scene.sim.press_at(2, 'R');
  scene.sim.press_at(2.5, key::ret);
  ASSERT_FALSE(scene.drill());
  EXPECT_EQ(scene.row(1).substr(0, 47), " [No    1 /    2] [INDEX    1] [TIMES   6] [LEV")
      << "the card comes back with its review already counted";
}

TEST(DrillPause, ResumeAfterTheIntervalHasPassedRevealsAtOnce) {
  DrillScene scene(desktop_edition(), quick_options(0.05));
  scene.write_deck(plain_deck(2));
  scene.ctx.settings.flip_interval = 2;
  scene.skip_instructions();
  scene.sim.press_at(0.5, 'P');
  scene.sim.press_at(5, 'R');

  ASSERT_FALSE(scene.drill());
  EXPECT_EQ(scene.row(6), "");
  EXPECT_EQ(scene.row(7), blanks(34) + "【 a0 】");
}

TEST(DrillPause, TheNextDrillStartsWhereThisOneStoppedOrOneBeforeAfterAPause) {
  for (bool paused : {false, true}) {
    DrillScene scene;
    scene.write_deck(plain_deck(4));
    scene.ctx.settings.resume_position = 2;
    scene.skip_instructions();
    scene.sim.press_at(1, 'x');
    if (paused) {
      scene.sim.press_at(1.5, 'P');
      scene.sim.press_at(1.7, 'R');
    }
    scene.sim.press_at(2, key::esc);
    ASSERT_TRUE(scene.drill());
    const std::int16_t expected = paused ? 1 : 2;
    EXPECT_EQ(scene.ctx.settings.resume_position, expected);

    scene.skip_instructions(3);
    ASSERT_FALSE(scene.drill());
    EXPECT_EQ(scene.shown_positions().back(), expected) << paused;
  }
}

TEST(DrillInterval, KeysChangeTheIntervalWithinItsBoundsAndSoundOnlyWhenItChanges) {
  struct Case {
    std::int32_t before;
    int key;
    std::int32_t after;
    std::size_t tones;  // chime 2, fanfare 4
    const char* shown;  // at row 4, column 72
  };
  const Case cases[] = {
      {0, '-', 1, 2, " 1"}, {0, '+', 2, 2, " 2"}, {1, '+', 1, 0, " 1"}, {9, '-', 9, 0, " 9"},
      {5, '+', 4, 2, " 4"}, {5, '-', 6, 2, " 6"}, {5, '*', 0, 4, "∞"},  {0, '*', 0, 0, "∞"},
      {2, '+', 1, 2, " 1"}, {8, '-', 9, 2, " 9"},
  };
  for (const Case& c : cases) {
    DrillScene scene;
    scene.ctx.settings.ibm_video_flag = true;  // the speaker plays the effects
    scene.write_deck(plain_deck(2));
    scene.ctx.settings.flip_interval = c.before;
    scene.skip_instructions();
    scene.sim.press_at(0.5, key::space);
    scene.sim.press_at(0.6, c.key);
    scene.sim.press_at(0.7, key::esc);

    ASSERT_TRUE(scene.drill()) << c.before << char(c.key);
    EXPECT_EQ(scene.ctx.settings.flip_interval, c.after) << c.before << char(c.key);
    EXPECT_EQ(scene.sim.tones().size(), c.tones) << c.before << char(c.key);
    EXPECT_EQ(scene.sim.bells(), 0) << c.before << char(c.key);
    EXPECT_EQ(scene.last_interval_shown(), sjis(c.shown)) << c.before << char(c.key);
  }
}

TEST(DrillInterval, StarInTheAutomaticQuestionRevealsAtOnceAndTheAnswerWaitsForAKey) {
  DrillScene scene(desktop_edition(), quick_options(12));
  scene.write_deck(plain_deck(2));
  scene.ctx.settings.flip_interval = 5;
  scene.skip_instructions();
  scene.sim.press_at(1, '*');

  ASSERT_FALSE(scene.drill());
  EXPECT_EQ(scene.ctx.settings.flip_interval, 0);
  EXPECT_EQ(scene.sim.bells(), 1) << "the fanfare rings the bell without a speaker";
  EXPECT_EQ(scene.row(7), blanks(34) + "【 a0 】");
  EXPECT_EQ(scene.shown_positions(), (std::vector<int>{0})) << "flipping by key from now on";
  EXPECT_EQ(scene.last_interval_shown(), sjis("∞"));
}

TEST(DrillInterval, PlusInTheAutomaticQuestionSpeedsUpTheRunningPhase) {
  // At 3 s the question has been up for 3 s: with 4 it waits on, with 3 it flips at once.
  DrillScene scene(desktop_edition(), quick_options(0.05));
  scene.write_deck(plain_deck(2));
  scene.ctx.settings.flip_interval = 4;
  scene.skip_instructions();
  scene.sim.press_at(3.02, '+');

  ASSERT_FALSE(scene.drill());
  EXPECT_EQ(scene.ctx.settings.flip_interval, 3);
  EXPECT_EQ(scene.row(7), blanks(34) + "【 a0 】");
}

TEST(DrillInterval, TheChangedIntervalStaysForTheNextDrillAndItsInstructions) {
  DrillScene scene;
  scene.write_deck(plain_deck(2));
  scene.skip_instructions();
  scene.sim.press_at(1, 'x');
  scene.sim.press_at(1.5, '+');
  scene.sim.press_at(1.7, key::esc);
  ASSERT_TRUE(scene.drill());
  EXPECT_EQ(scene.ctx.settings.flip_interval, 2);

  ASSERT_FALSE(scene.drill());
  EXPECT_EQ(scene.row(2), " 　   　　　　　<<<<<  現在、自動モードが選択されています。 >>>>>");
  EXPECT_EQ(scene.row(3),
            " ○問題が表示後 2 秒経過すると解答が表示され更に 2 秒経つと次に進みます。");
}

}  // namespace
}  // namespace vantro::test
