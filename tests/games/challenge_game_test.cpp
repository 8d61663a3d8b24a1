// Whole challenge games on the sim's clock, played by reading the screen.

#include "games/challenge_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "editions/palm/palm_edition.h"
#include "tests/games/challenge_scene.h"
#include "tests/support/screen_text.h"

namespace vantro::test {
namespace {

// The panel at each question: rows 3 and 4 of the screen as that question waited.
std::vector<std::string> panels(const ChallengeScene& scene) {
  std::vector<std::string> out;
  for (const std::string& screen : scene.question_screens) {
    std::size_t at = 0;
    for (int row = 1; row < 3; ++row) at = screen.find('\n', at) + 1;
    const std::size_t end = screen.find('\n', screen.find('\n', at) + 1);
    out.push_back(screen.substr(at, end - at));
  }
  return out;
}

TEST(ChallengeGame, AQuestionShowsTitleStatusPanelQuestionChoicesAndCountdown) {
  ChallengeScene scene;
  scene.moves = {Move::leave};
  scene.run('a');
  ASSERT_EQ(scene.question_screens.size(), 1U);
  const std::vector<std::string> rows = rows_of(scene.question_screens[0]);
  ASSERT_EQ(rows.size(), 25U);
  const std::string indent(32, ' ');  // (78 - 14) / 2 for "q0" and "i0"
  EXPECT_EQ(rows[0],
            " **********************　ルミナレクサス チャレンジゲーム　*********************");
  EXPECT_EQ(rows[1],
            " [No    0 /    9] [INDEX    0] [TIMES   5] [LEVEL 2] [履歴'20年 3月 1日PM 2時]");
  EXPECT_EQ(rows[2],
            "     難易レベル 【   A   】  ボーナス点 【       0 】  ハイスコア 【       0 】");
  EXPECT_EQ(rows[3],
            "     ペナルティ 【    0  】  経過( 秒 ) 【       0 】  現在の得点 【       0 】");
  EXPECT_EQ(rows[4], indent + "【 q0 】[ i0 ]");
  std::vector<std::string> choices;
  const char* labels[] = {"１【 ", "２【 ", "３【 ", "４【 ", "５【 "};
  for (int slot = 0; slot < 5; ++slot) {
    const std::string& row = rows[static_cast<std::size_t>(5 + slot)];
    ASSERT_EQ(row.rfind(indent + labels[slot], 0), 0U) << row;
    choices.push_back(row.substr(indent.size() + std::string(labels[slot]).size()));
  }
  std::sort(choices.begin(), choices.end());
  EXPECT_EQ(choices, (std::vector<std::string>{"a0 】", "a1 】", "a2 】", "a3 】", "a4 】"}));
  std::string marks;
  for (int s = 0; s < 10; ++s) marks += "○";
  EXPECT_EQ(rows[10], indent + marks);
  for (std::size_t r = 11; r < rows.size(); ++r) EXPECT_EQ(rows[r], "") << r;
}

TEST(ChallengeGame, ARunOfCorrectAnswersGrowsTheBonusAndAMissResetsIt) {
  ChallengeScene scene;
  scene.moves = {Move::right, Move::right, Move::right, Move::wrong, Move::right};
  scene.run('a');
  const std::vector<std::string> seen = panels(scene);
  ASSERT_EQ(seen.size(), 6U);
  struct Expected {
    const char* bonus;
    const char* score;
    const char* penalty;
  };
  const Expected expected[] = {{"0", "0", "0"},   {"10", "10", "0"}, {"20", "30", "0"},
                               {"30", "60", "0"}, {"0", "60", "10"}, {"10", "70", "10"}};
  for (std::size_t q = 0; q < seen.size(); ++q) {
    const std::string& p = seen[q];
    EXPECT_NE(p.find("難易レベル 【   A   】"), std::string::npos) << p;
    EXPECT_NE(p.find("ボーナス点 【" + std::string(8 - std::string(expected[q].bonus).size(), ' ') +
                     expected[q].bonus + " 】"),
              std::string::npos)
        << "question " << q + 1 << "\n"
        << p;
    EXPECT_NE(p.find("現在の得点 【" + std::string(8 - std::string(expected[q].score).size(), ' ') +
                     expected[q].score + " 】"),
              std::string::npos)
        << "question " << q + 1 << "\n"
        << p;
    EXPECT_NE(
        p.find("ペナルティ 【" + std::string(5 - std::string(expected[q].penalty).size(), ' ') +
               expected[q].penalty + "  】"),
        std::string::npos)
        << "question " << q + 1 << "\n"
        << p;
  }
  // The missed card is marked, the others keep their markers; every asked card is reviewed
  // once more and stamped; no level changes; ESC left the sixth card as it was.
  for (int p = 0; p < 6; ++p) {
    const HeaderRecord h = scene.header_at(p);
    EXPECT_EQ(h.marker, p == 3 ? kMarked : kNotMarked) << p;
    EXPECT_EQ(h.review_count, p < 5 ? 6 : 5) << p;
    EXPECT_EQ(h.level, 2) << p;
    EXPECT_EQ(h.date_stamp, p < 5 ? kStartStamp : kOldStamp) << p;
  }
  // The next game or drill starts with the card the player left on.
  EXPECT_EQ(scene.ctx.settings.resume_position, 5);
  // The score so far still goes to the table.
  EXPECT_GT(scene.printed("得点[      70 ]点"), 0);
}

TEST(ChallengeGame, AtRankJAWrongKeyCostsOneAndATimeOutTen) {
  ChallengeScene scene;
  scene.moves = {Move::wrong, Move::wait, Move::wrong};
  scene.run('j');
  const std::vector<std::string> seen = panels(scene);
  ASSERT_EQ(seen.size(), 4U);
  for (const auto& [q, penalty] : std::vector<std::pair<int, const char*>>{
           {0, "    0"}, {1, "    1"}, {2, "   11"}, {3, "   12"}}) {
    EXPECT_NE(seen[static_cast<std::size_t>(q)].find(std::string("ペナルティ 【") + penalty),
              std::string::npos)
        << seen[static_cast<std::size_t>(q)];
    EXPECT_NE(seen[static_cast<std::size_t>(q)].find("難易レベル 【   J   】"), std::string::npos);
  }
}

TEST(ChallengeGame, GameOverComesOnThePanelOfTheQuestionThatIsNotAsked) {
  ChallengeScene scene;
  scene.moves = std::vector<Move>(10, Move::wait);  // ten time outs: penalty 100
  scene.run('a');
  EXPECT_EQ(scene.questions_asked(), 10);
  EXPECT_EQ(scene.printed("<<<<<<<<<<<  ＧＡＭＥ ＯＶＥＲ  >>>>>>>>>>>\n"), 1);
  // The eleventh card, read for the panel but not asked, is where the next game starts.
  EXPECT_EQ(scene.ctx.settings.resume_position, 0);
  EXPECT_EQ(scene.header_at(0).review_count, 6);
  EXPECT_EQ(scene.header_at(9).marker, kMarked);
  EXPECT_EQ(scene.printed("順位 [  番 外 ! ]"), 1);
}

// A long game answered in the last second of every question: the rank rises at 180 s and then
// every minute, stops at J, and a correct answer at J brings rank A back for three minutes.
TEST(ChallengeGame, TheRankRisesWithTheClockAndComesBackAfterJ) {
  ChallengeScene scene;
  scene.moves = std::vector<Move>(140, Move::late);
  scene.run('a');
  struct Seen {
    int elapsed;
    char letter;
  };
  std::vector<Seen> seen;
  for (const std::string& p : panels(scene)) {
    const std::size_t letter = p.find("難易レベル 【   ") + std::string("難易レベル 【   ").size();
    const std::size_t elapsed = p.find("経過( 秒 ) 【") + std::string("経過( 秒 ) 【").size();
    seen.push_back({std::stoi(p.substr(elapsed, 8)), p[letter]});
  }
  ASSERT_EQ(seen.size(), 141U);
  std::size_t q = 0;
  // The first rises come with the clock from the start of the game.
  for (; q < seen.size() && seen[q].letter != 'J'; ++q) {
    const int rises = seen[q].elapsed < 180 ? 0 : (seen[q].elapsed - 120) / 60;
    EXPECT_EQ(seen[q].letter, 'A' + rises) << "at " << seen[q].elapsed << " s";
  }
  ASSERT_LT(q + 1, seen.size());
  EXPECT_GE(seen[q].elapsed, 660);
  // The question at J was answered right: rank A holds for the three minutes after it.
  const int restored_at = seen[q + 1].elapsed;
  EXPECT_EQ(seen[q + 1].letter, 'A');
  for (++q; q < seen.size() && seen[q].elapsed < restored_at + 178; ++q) {
    EXPECT_EQ(seen[q].letter, 'A') << "at " << seen[q].elapsed << " s";
  }
  ASSERT_LT(q, seen.size());
  for (; q < seen.size(); ++q) EXPECT_LE(seen[q].letter, 'J');
}

TEST(ChallengeGame, AWriteBackThatFailsSaysSoAndEndsTheGameWithItsScore) {
  ChallengeScene scene;
  scene.moves = {Move::right, Move::right};
  scene.sim.sim_files().fail_file("VANTRO2.$$$", "pwrite", EIO);
  scene.run('a');
  scene.sim.sim_files().clear_faults();
  EXPECT_EQ(scene.questions_asked(), 1);
  EXPECT_EQ(scene.printed("ゲームを終わります。それまでの成績は成績表に送ります。"), 1);
  EXPECT_EQ(scene.printed("理由: ディスクの読み書きに失敗しました"), 1);
  // The card stays as it was, the next game asks it again, and the score goes to the table.
  EXPECT_EQ(scene.header_at(0).review_count, 5);
  EXPECT_EQ(scene.ctx.settings.resume_position, 0);
  EXPECT_GT(scene.printed("得点[      10 ]点"), 0);
}

TEST(ChallengeGame, SmallDecksRepeatChoicesAndTheLastCardTakesTheFirstFour) {
  struct Case {
    int cards;
    int resume;
    std::vector<std::string> choices;  // the item 3 shown, in any order
  };
  const std::vector<Case> cases = {
      {1, 0, {"a0", "a0", "a0", "a0", "a0"}},
      {3, 0, {"a0", "a0", "a1", "a1", "a2"}},
      {5, 0, {"a0", "a1", "a2", "a3", "a4"}},
      {10, 9, {"a0", "a1", "a2", "a3", "a9"}},
  };
  for (const Case& c : cases) {
    ChallengeScene scene(desktop_edition(), c.cards);
    scene.ctx.settings.resume_position = static_cast<std::int16_t>(c.resume);
    scene.moves = {Move::leave};
    scene.run('a', '2');
    ASSERT_EQ(scene.question_screens.size(), 1U) << c.cards;
    std::vector<std::string> shown;
    const std::string& screen = scene.question_screens[0];
    for (std::size_t at = screen.find("【 a"); at != std::string::npos;
         at = screen.find("【 a", at + 1)) {
      const std::size_t start = at + std::string("【 ").size();
      shown.push_back(screen.substr(start, screen.find(' ', start) - start));
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, c.choices) << c.cards << " cards\n" << screen;
  }
}

TEST(ChallengeGame, ThePalmtopLabelsItsChoicesWithItsKeysAndTakesThem) {
  struct Case {
    int mode;
    const char* first_label;
  };
  for (const Case c : {Case{0, "１【 "}, Case{2, "７【 "}, Case{4, "DEL【 "}}) {
    ChallengeScene scene(palm_edition(), 10, c.mode);
    scene.moves = {Move::right, Move::right};
    // Mode 4's first question key is DEL, which get_key reads as 0 and 0x53.
    if (c.mode == 4) {
      scene.sim.type("a");
      scene.sim.type(std::string("\0\x53", 2));
      challenge_game(scene.ctx, 10);
    } else {
      scene.run('a', c.mode == 2 ? '7' : '1');
    }
    ASSERT_EQ(scene.question_screens.size(), 3U) << c.mode;
    EXPECT_NE(scene.question_screens[0].find(c.first_label), std::string::npos)
        << c.mode << "\n"
        << scene.question_screens[0];
    EXPECT_GT(scene.printed("現在の得点 【      30 】"), 0) << c.mode;
  }
}

}  // namespace
}  // namespace vantro::test
