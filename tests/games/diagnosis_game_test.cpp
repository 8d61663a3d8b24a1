// Whole diagnosis games on the sim's clock, played by reading the screen.

#include "games/diagnosis_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "editions/palm/palm_edition.h"
#include "menus/menu_actions.h"
#include "tests/games/diagnosis_scene.h"
#include "tests/support/screen_text.h"

namespace vantro::test {
namespace {

// Row r (1-based) of a screen dump.
std::string row_of(const std::string& screen, int r) {
  return rows_of(screen).at(static_cast<std::size_t>(r - 1));
}

// The item 3 texts a question screen offers, sorted.
std::vector<std::string> choices_on(const std::string& screen) {
  std::vector<std::string> shown;
  for (int r = 6; r <= 10; ++r) {
    const std::string row = row_of(screen, r);
    const std::size_t at = row.find("【 ") + std::string("【 ").size();
    shown.push_back(row.substr(at, row.find(' ', at) - at));
  }
  std::sort(shown.begin(), shown.end());
  return shown;
}

// A question is centred by the 14 bytes of "q0" and "i0" with their brackets.
const std::string kIndent(32, ' ');

std::string marks(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "○";
  return out;
}

TEST(DiagnosisGame, AQuestionShowsTitleStatusPanelQuestionChoicesAndCountdown) {
  DiagnosisScene scene;
  scene.run('c');
  ASSERT_EQ(scene.question_screens.size(), 1U);
  const std::vector<std::string> rows = rows_of(scene.question_screens[0]);
  ASSERT_EQ(rows.size(), 25U);
  EXPECT_EQ(rows[0],
            " ************************ 　英単語力　自己診断ゲーム　*************************");
  EXPECT_EQ(rows[1],
            " [No    0 /    9] [INDEX    0] [TIMES   5] [LEVEL 2] [履歴'20年 3月 1日PM 2時]");
  EXPECT_EQ(rows[2],
            "     難易レベル 【   C   】  標準正解率 【  0.0 ％ 】  現在の持ち点 【  800 】");
  EXPECT_EQ(rows[3],
            "     ３秒正解率 【  0.0 ％ 】[ S -- ON/OFF ][ P/R --停止/再開 ][ ESC -- 終了 ]");
  EXPECT_EQ(rows[4], kIndent + "【 q0 】[ i0 ]");
  const char* labels[] = {"１【 ", "２【 ", "３【 ", "４【 ", "５【 "};
  for (int slot = 0; slot < 5; ++slot) {
    const std::string& row = rows[static_cast<std::size_t>(5 + slot)];
    EXPECT_EQ(row.rfind(kIndent + labels[slot], 0), 0U) << row;
  }
  EXPECT_EQ(choices_on(scene.question_screens[0]),
            (std::vector<std::string>{"a0", "a1", "a2", "a3", "a4"}));
  EXPECT_EQ(rows[10], kIndent + marks(8));
  for (std::size_t r = 11; r < rows.size(); ++r) EXPECT_EQ(rows[r], "") << r;
}

TEST(DiagnosisGame, ACorrectAnswerSetsTheLevelByItsAnswerTime) {
  DiagnosisScene scene;
  const int seconds[] = {0, 2, 3, 4, 5, 6, 7};
  const int levels[] = {6, 6, 5, 4, 3, 2, 1};
  for (int s : seconds) scene.moves.push_back(right_after(s));
  scene.run('a');
  ASSERT_EQ(scene.questions_asked(), 8);
  for (int p = 0; p < 7; ++p) {
    const HeaderRecord h = scene.header_at(p);
    EXPECT_EQ(h.level, levels[p]) << "answered after " << seconds[p] << " s";
    EXPECT_EQ(h.marker, kNotMarked) << p;
    EXPECT_EQ(h.review_count, 6) << p;
    EXPECT_EQ(h.date_stamp, kStartStamp) << p;
  }
  // ESC left the eighth card as it was.
  EXPECT_EQ(scene.header_at(7), (HeaderRecord{7, kOldStamp, 5, 2, kNotMarked}));
  // Three of the seven came within 3 seconds; no answer cost a point.
  ASSERT_FALSE(scene.result_screens.empty());
  const std::string& end = scene.result_screens[0];
  EXPECT_EQ(row_of(end, 3),
            "     難易レベル 【   A   】  標準正解率 【100.0 ％ 】  現在の持ち点 【 1000 】");
  EXPECT_EQ(row_of(end, 4),
            "     ３秒正解率 【 42.9 ％ 】[ S -- ON/OFF ][ P/R --停止/再開 ][ ESC -- 終了 ]");
}

TEST(DiagnosisGame, AMissMarksTheCardCostsPointsAndKeepsOnlyLevelsNearTheTop) {
  std::vector<DeckCard> cards = plain_deck(6);
  const std::uint8_t before[] = {6, 5, 2, 6, 5, 2};
  for (std::size_t i = 0; i < cards.size(); ++i) cards[i].level = before[i];
  DiagnosisScene scene(desktop_edition(), cards);
  scene.moves = {wrong_after(1), wrong_after(1), wrong_after(1),
                 time_out(),     time_out(),     time_out()};
  scene.run('a');
  const int after[] = {5, 1, 1, 5, 5, 1};
  for (int p = 0; p < 6; ++p) {
    const HeaderRecord h = scene.header_at(p);
    EXPECT_EQ(h.level, after[p]) << p;
    EXPECT_EQ(h.marker, kMarked) << p;
    EXPECT_EQ(h.review_count, 6) << p;
    EXPECT_EQ(h.date_stamp, kStartStamp) << p;
  }
  // 50 a wrong answer and 25 a time out at rank A.
  const char* points[] = {"1000", " 950", " 900", " 850", " 825", " 800"};
  ASSERT_EQ(scene.question_screens.size(), 6U);
  for (std::size_t q = 0; q < 6; ++q) {
    EXPECT_TRUE(contains(row_of(scene.question_screens[q], 3),
                         std::string("現在の持ち点 【 ") + points[q] + " 】"))
        << q;
  }
  ASSERT_FALSE(scene.result_screens.empty());
  const std::string& end = scene.result_screens[0];
  EXPECT_TRUE(contains(row_of(end, 3), "現在の持ち点 【  775 】"));
  EXPECT_EQ(row_of(end, 6),
            "         【 出題問題の総数     6 題 】    【     正解率    0.0 ％    】");
  EXPECT_EQ(row_of(end, 8),
            "         【 間違えた単語数     3 語 】    【 ３秒内の正解率   0.0 ％ 】");
  EXPECT_EQ(row_of(end, 9),
            "         【 保留した単語数     3 語 】    【 判定 不可能(最低２０題必要) 】");
}

TEST(DiagnosisGame, AtRankJTwentyWrongAnswersEndTheGame) {
  DiagnosisScene scene(desktop_edition(), plain_deck(25));
  scene.moves = std::vector<DiagnosisMove>(25, wrong_after(0));
  scene.run('j');
  EXPECT_EQ(scene.questions_asked(), 20);
  ASSERT_EQ(scene.question_screens.size(), 20U);
  EXPECT_TRUE(contains(row_of(scene.question_screens[19], 3), "現在の持ち点 【    5 】"));
  // Card 19 takes two more bytes to centre.
  EXPECT_EQ(row_of(scene.question_screens[19], 11), std::string(31, ' ') + marks(1));
  for (int p = 0; p < 20; ++p) EXPECT_EQ(scene.header_at(p).marker, kMarked) << p;
  EXPECT_EQ(scene.header_at(20), (HeaderRecord{20, kOldStamp, 5, 2, kNotMarked}));
  // The game ends on the panel of the card that would have come next, with no points left.
  ASSERT_FALSE(scene.result_screens.empty());
  const std::string& end = scene.result_screens[0];
  EXPECT_EQ(row_of(end, 2).substr(0, 17), " [No   20 /   24]");
  EXPECT_TRUE(contains(row_of(end, 3), "難易レベル 【   J   】"));
  EXPECT_TRUE(contains(row_of(end, 3), "現在の持ち点 【    0 】"));
  EXPECT_EQ(row_of(end, 8),
            "         【 間違えた単語数    20 語 】    【 ３秒内の正解率   0.0 ％ 】");
  EXPECT_EQ(row_of(end, 9),
            "         【 保留した単語数     0 語 】    【 判定 Ｉ,絶望的な単語力です 】");
}

TEST(DiagnosisGame, EscAtTheFirstQuestionWritesNothingAndShowsNoResult) {
  DiagnosisScene scene;
  scene.ctx.settings.game_sound_switch = 1;
  const std::vector<HeaderRecord> before = deck_headers(scene.ctx);
  scene.run('a');
  EXPECT_EQ(scene.questions_asked(), 1);
  EXPECT_EQ(deck_headers(scene.ctx), before);
  // Only the fanfare sounds; the status line of that card is shown once more before the end.
  EXPECT_EQ(scene.sim.bells(), 1);
  EXPECT_EQ(scene.printed(" [No    0 /    9]"), 2);
  EXPECT_EQ(scene.printed("単語力の診断結果"), 0);
  EXPECT_TRUE(scene.result_screens.empty());
  EXPECT_EQ(scene.sim.screen().dump(), std::string(25, '\n'));
}

TEST(DiagnosisGame, NineteenQuestionsEarnNoVerdictAndTwentyDo) {
  struct Case {
    int questions;
    const char* asked_line;
    const char* verdict_line;
  };
  const Case cases[] = {
      {19, "         【 出題問題の総数    19 題 】    【     正解率  100.0 ％    】",
       "         【 保留した単語数     0 語 】    【 判定 不可能(最低２０題必要) 】"},
      {20, "         【 出題問題の総数    20 題 】    【     正解率  100.0 ％    】",
       "         【 保留した単語数     0 語 】    【 判定 Ａ◎,賞賛に値する優秀度 】"},
  };
  for (const Case& c : cases) {
    DiagnosisScene scene(desktop_edition(), plain_deck(30));
    scene.moves = std::vector<DiagnosisMove>(static_cast<std::size_t>(c.questions), right_after(0));
    scene.run('a');
    ASSERT_EQ(scene.result_screens.size(), 2U) << c.questions;
    const std::vector<std::string> result = rows_of(scene.result_screens[0]);
    EXPECT_EQ(result[4], "          <<<<<<<<<<<<<<<<<<<   単語力の診断結果   >>>>>>>>>>>>>>>>>");
    EXPECT_EQ(result[5], c.asked_line);
    EXPECT_EQ(result[6], "         【 正解した単語数    " + std::to_string(c.questions) +
                             " 語 】　　【 ３秒内の正解数   " + std::to_string(c.questions) +
                             " 語  】");
    EXPECT_EQ(result[7], "         【 間違えた単語数     0 語 】    【 ３秒内の正解率 100.0 ％ 】");
    EXPECT_EQ(result[8], c.verdict_line);
    EXPECT_EQ(result[9], "+++++++++++ 次を表示します。[RET]を押してください。");
    for (std::size_t r = 10; r < result.size(); ++r) EXPECT_EQ(result[r], "") << r;

    // The notice goes over the result lines.
    const std::vector<std::string> notice = rows_of(scene.result_screens[1]);
    EXPECT_EQ(notice[5],
              " 　( 注意 ）正解しなかった単語カードにはすべて、マーカーが付加されています。");
    EXPECT_EQ(notice[6],
              " 　         正解しても所用時間に応じてカードの記憶レベルが変更されています。");
    EXPECT_EQ(notice[7],
              " 　         ２秒内--<6>,３秒--<5>,４秒--<4>,５秒--<3>,６秒--<2>,７秒過--<1>");
    EXPECT_EQ(notice[8],
              " 　         記憶レベルやマーカーの有無を基準に並べ替えて再度挑戦して下さい。");
    EXPECT_EQ(notice[9], "             お疲れさまでした。任意のキーを押すとメニューに戻ります。");
    EXPECT_EQ(scene.sim.screen().dump(), std::string(25, '\n'));
  }
}

TEST(DiagnosisGame, APauseHoldsTheClockAndTheWholeTimeLimitBeginsAnewAtR) {
  DiagnosisScene scene;
  scene.moves = {pause_then_right(2)};
  scene.run('a');
  EXPECT_EQ(scene.printed("[ ＰＡＵＳＥ ]\n"), 1);
  // The countdown came back in full and lost a mark a second from R on: two by the answer.
  EXPECT_EQ(scene.countdown_after_pause, kIndent + "　　" + marks(8));
  // Answered 2 s after R although 22 s after the question appeared, and only once: the answer
  // key pressed during the pause did nothing.
  const HeaderRecord h = scene.header_at(0);
  EXPECT_EQ(h.level, 6);
  EXPECT_EQ(h.marker, kNotMarked);
  EXPECT_EQ(h.review_count, 6);
  ASSERT_EQ(scene.question_screens.size(), 2U);
  EXPECT_TRUE(contains(row_of(scene.question_screens[1], 4), "３秒正解率 【100.0 ％ 】"));
}

TEST(DiagnosisGame, SmallDecksRepeatChoicesAndOnlyTheCardsOwnSlotCounts) {
  struct Case {
    int cards;
    std::vector<std::string> choices;
  };
  const Case cases[] = {
      {1, {"a0", "a0", "a0", "a0", "a0"}},
      {3, {"a0", "a0", "a1", "a1", "a2"}},
  };
  for (const Case& c : cases) {
    std::vector<int> own_lines;
    {
      DiagnosisScene look(desktop_edition(), plain_deck(c.cards));
      look.run('a');
      ASSERT_EQ(look.question_screens.size(), 1U);
      EXPECT_EQ(choices_on(look.question_screens[0]), c.choices) << c.cards << " cards";
      for (int slot = 0; slot < 5; ++slot) {
        if (contains(row_of(look.question_screens[0], 6 + slot), "【 a0 】")) {
          own_lines.push_back(slot);
        }
      }
    }
    // The same game again, once for every line that shows the card's own meaning: the five
    // choices come in the same places every time, and only one of those lines is the answer.
    int correct = 0;
    for (int slot : own_lines) {
      DiagnosisScene scene(desktop_edition(), plain_deck(c.cards));
      scene.moves = {pick(slot)};
      scene.run('a');
      const bool right = scene.header_at(0).marker == kNotMarked;
      EXPECT_EQ(scene.printed("＜＜　正解! ＞＞") == 1, right) << slot;
      correct += right ? 1 : 0;
    }
    EXPECT_EQ(correct, 1) << c.cards << " cards";
  }
}

TEST(DiagnosisGame, TheDeckIsAskedInDeckOrderWithChoicesByCardNumberUpToTheLastCard) {
  const std::vector<int> order = {5, 0, 1, 2, 3, 4};
  DiagnosisScene scene(desktop_edition(), plain_deck(6), 0, order);
  scene.moves = std::vector<DiagnosisMove>(6, right_after(0));
  scene.run('a');
  ASSERT_EQ(scene.question_screens.size(), 6U);
  EXPECT_EQ(row_of(scene.question_screens[0], 5), kIndent + "【 q5 】[ i5 ]");
  EXPECT_EQ(choices_on(scene.question_screens[0]),
            (std::vector<std::string>{"a0", "a1", "a2", "a3", "a5"}));
  EXPECT_EQ(row_of(scene.question_screens[5], 5), kIndent + "【 q4 】[ i4 ]");
  EXPECT_EQ(choices_on(scene.question_screens[5]),
            (std::vector<std::string>{"a0", "a1", "a2", "a4", "a5"}));
  for (int p = 0; p < 6; ++p) {
    EXPECT_EQ(scene.header_at(p),
              (HeaderRecord{static_cast<std::uint16_t>(order[p]), kStartStamp, 6, 6, kNotMarked}))
        << p;
  }
  // Past the last card the status line shows it as written, at the position after it.
  ASSERT_FALSE(scene.result_screens.empty());
  EXPECT_EQ(row_of(scene.result_screens[0], 2),
            " [No    6 /    5] [INDEX    4] [TIMES   6] [LEVEL 6] [履歴'26年12月20日AM 9時]");
  EXPECT_TRUE(contains(row_of(scene.result_screens[0], 6), "出題問題の総数     6 題"));
}

TEST(DiagnosisGame, AWriteBackThatFailsSaysSoStopsTheGameAndJudgesWhatWasWritten) {
  DiagnosisScene scene;
  scene.moves = {right_after(0), right_after(0), right_after(0)};
  scene.on_question = [&scene](int index) {
    if (index == 1) scene.sim.sim_files().fail_file("VANTRO2.$$$", "pwrite", EIO);
  };
  scene.run('a');
  scene.sim.sim_files().clear_faults();
  EXPECT_EQ(scene.questions_asked(), 2);
  ASSERT_EQ(scene.report_screens.size(), 1U);
  EXPECT_TRUE(
      contains(scene.report_screens[0], "作業ファイル VANTRO2.$$$ に書き込めませんでした。"));
  EXPECT_TRUE(contains(scene.report_screens[0], "理由: ディスクの読み書きに失敗しました"));
  EXPECT_TRUE(
      contains(scene.report_screens[0], "診断を終わります。それまでに答えた問題で判定します。"));
  // The card that could not be written stays as it was and does not count.
  EXPECT_EQ(scene.header_at(0).level, 6);
  EXPECT_EQ(scene.header_at(1), (HeaderRecord{1, kOldStamp, 5, 2, kNotMarked}));
  ASSERT_FALSE(scene.result_screens.empty());
  const std::vector<std::string> result = rows_of(scene.result_screens[0]);
  EXPECT_TRUE(contains(result[5], "出題問題の総数     1 題"));
  EXPECT_TRUE(contains(result[6], "正解した単語数     1 語"));
  for (std::size_t r = 11; r < result.size(); ++r) EXPECT_EQ(result[r], "") << r;
}

TEST(DiagnosisGame, SPlaysTheChirpEitherWayAndThenSwitchesTheSounds) {
  struct Case {
    int presses;
    int bells;  // chirps, then the chime and the fanfare when the sounds ended on
    int sound_switch;
  };
  for (const Case c : {Case{1, 3, 1}, Case{2, 2, 0}}) {
    DiagnosisScene scene;
    scene.moves = {right_after(1)};
    scene.on_question = [&scene, c](int index) {
      for (int i = 0; index == 0 && i < c.presses; ++i) {
        scene.sim.press_at(scene.sim.elapsed(), 's');
      }
    };
    scene.run('a');
    EXPECT_EQ(scene.sim.bells(), c.bells) << c.presses;
    EXPECT_EQ(scene.ctx.settings.game_sound_switch, c.sound_switch) << c.presses;
    EXPECT_EQ(scene.header_at(0).level, 6) << c.presses;
  }
}

TEST(DiagnosisGame, TheDesktopRankScreenShowsTwoPagesAndTheRulesAndUShowsThemAgain) {
  DiagnosisScene scene;
  scene.sim.type("  ");
  EXPECT_THROW(diagnosis_game(scene.ctx, scene.n), SimOutOfInput);
  const std::vector<std::string> expected = {
      " ************************ 　英単語力　自己診断ゲーム　*************************",
      "          【  レベル（制限時間）を A ～ J より選択してください。】",
      "     ( ﾗﾝｸ Ａ ) 持ち点 １０００点、制限時間１０秒、間違うと 減点 ５０点",
      "     ( ﾗﾝｸ Ｂ ) 持ち点 　９００点、制限時間  ９秒、間違うと 減点 ４５点",
      "     ( ﾗﾝｸ Ｃ ) 持ち点 　８００点、制限時間  ８秒、間違うと 減点 ４０点",
      "     ( ﾗﾝｸ Ｄ ) 持ち点 　７００点、制限時間  ７秒、間違うと 減点 ３５点",
      "     ( ﾗﾝｸ Ｅ ) 持ち点 　６００点、制限時間  ６秒、間違うと 減点 ３０点",
      "     ( ﾗﾝｸ Ｆ ) 持ち点 　５００点、制限時間  ５秒、間違うと 減点 ２５点",
      "+++++++++++ 次を表示します。[RET]を押して下さい。",
      "     ( ﾗﾝｸ Ｇ ) 持ち点 　４００点、制限時間  ４秒、間違うと 減点 ２０点",
      "     ( ﾗﾝｸ Ｈ ) 持ち点 　３００点、制限時間  ３秒、間違うと 減点 １５点",
      "     ( ﾗﾝｸ Ｉ ) 持ち点   ２００点、制限時間  ２秒、間違うと 減点 １０点",
      "     ( ﾗﾝｸ Ｊ ) 持ち点   １００点、制限時間  １秒、間違うと 減点   ５点",
      "     (   ESC   ) 選択を中止してメインメニューに戻ります。",
      "+++++++++++ 次を表示します。[RET]を押して下さい。",
      "  　　    　　  　　　　　  【  ゲームのルール　】",
      "   　    １． 時間内に５者択一で正解を選び、正答率と判断速度を競います。",
      "    　   ２． 時間内に解答できないと間違えた場合の半分減点されます。",
      "    　   ３． 持ち点が０点以下になるか、データが一巡すると終了します。",
      " 　　    ４． [S]---サウンドを ON/OFF、[P] ---停止、[R]---再開します。",
      "    　   ５． [ESC]キー を押してテストを中途で終了することもできます。",
      "    　      　その場合は終了時の成績に基づいて診断・判定が出されます。",
      "+++++++ [A-J]or[ESC]を入力して下さい。[U]を押すと前の画面を表示します。",
      "",
      "",
  };
  EXPECT_EQ(rows_of(scene.sim.screen().dump()), expected);

  // U and any key that is no rank show the pages again below; ESC leaves before a question.
  const std::vector<HeaderRecord> before = deck_headers(scene.ctx);
  DiagnosisScene again;
  again.sim.type("  u  x  \x1b");
  diagnosis_game(again.ctx, again.n);
  EXPECT_EQ(again.printed("【  ゲームのルール　】"), 3);
  EXPECT_EQ(again.questions_asked(), 0);
  EXPECT_EQ(deck_headers(again.ctx), before);
  EXPECT_EQ(again.sim.screen().dump(), std::string(25, '\n'));
}

TEST(DiagnosisGame, ThePalmtopRankScreenIsOnePage) {
  DiagnosisScene scene(palm_edition());
  scene.sim.type("x");
  EXPECT_THROW(diagnosis_game(scene.ctx, scene.n), SimOutOfInput);
  EXPECT_EQ(scene.printed("自己診断ゲーム"), 2);
  const std::vector<std::string> page = {
      " ************************ 　英単語力　自己診断ゲーム　*************************",
      "          【  レベル（制限時間）を A ～ J より選択してください。】",
      "     ( ﾗﾝｸ Ａ ) 持ち点 １０００点、制限時間１０秒、間違うと 減点 ５０点",
      "     ( ﾗﾝｸ Ｂ ) 持ち点 　９００点、制限時間  ９秒、間違うと 減点 ４５点",
      "                            :",
      "                            :",
      "     ( ﾗﾝｸ Ｉ ) 持ち点   ２００点、制限時間  ２秒、間違うと 減点 １０点",
      "     ( ﾗﾝｸ Ｊ ) 持ち点   １００点、制限時間  １秒、間違うと 減点   ５点",
      "     (   ESC   ) 選択を中止してメインメニューに戻ります。",
  };
  const std::vector<std::string> rows = rows_of(scene.sim.screen().dump());
  for (std::size_t r = 0; r < page.size(); ++r) {
    EXPECT_EQ(rows[r], page[r]) << r;
    EXPECT_EQ(rows[r + page.size()], page[r]) << r;
  }
  EXPECT_EQ(rows[2 * page.size()], "");
}

TEST(DiagnosisGame, ThePalmtopLabelsItsChoicesWithItsKeysAndEndsWithoutTheNotice) {
  struct Case {
    int mode;
    const char* first_label;
  };
  for (const Case c : {Case{0, "１【 "}, Case{2, "７【 "}, Case{4, "DEL【 "}}) {
    DiagnosisScene scene(palm_edition(), plain_deck(10), c.mode);
    scene.moves = {right_after(0), right_after(0)};
    scene.run('a');
    ASSERT_EQ(scene.question_screens.size(), 3U) << c.mode;
    EXPECT_EQ(row_of(scene.question_screens[0], 6).rfind(kIndent + c.first_label, 0), 0U)
        << c.mode << "\n"
        << scene.question_screens[0];
    EXPECT_EQ(scene.header_at(0).level, 6) << c.mode;
    EXPECT_EQ(scene.header_at(1).level, 6) << c.mode;
    // The goodbye comes right behind the verdict, and one key ends the game.
    ASSERT_EQ(scene.result_screens.size(), 1U) << c.mode;
    const std::string& end = scene.result_screens[0];
    EXPECT_EQ(row_of(end, 9),
              "         【 保留した単語数     0 語 】    【 判定 不可能(最低２０題必要) 】");
    EXPECT_EQ(row_of(end, 10), "         お疲れさまでした。任意のキーを押すとメニューに戻ります。");
    EXPECT_EQ(scene.printed("[RET]を押してください"), 0);
    EXPECT_EQ(scene.printed("( 注意 ）"), 0);
    EXPECT_EQ(scene.sim.screen().dump(), std::string(25, '\n'));
  }
}

// --- Started from the sub menu.

std::vector<int> markers_by_card(Context& ctx) {
  std::vector<int> out(10);
  for (const HeaderRecord& h : deck_headers(ctx)) out.at(h.card_number) = h.marker;
  return out;
}

std::vector<DeckCard> deck_with_marked_cards() {
  std::vector<DeckCard> cards = plain_deck(10);
  cards[2].marker = kMarked;
  cards[5].marker = kMarked;
  return cards;
}

TEST(DiagnosisGame, TheSubMenuClearsTheMarkersSoThatOnlyTheMissesAreMarkedAfterwards) {
  DiagnosisScene scene(desktop_edition(), deck_with_marked_cards());
  scene.ctx.settings.card_count = 10;
  scene.moves = {wrong_after(0), right_after(0), time_out()};
  scene.sim.type("  a");
  run_menu_key(scene.ctx, MenuKey{key::ret, MenuAction::diagnosis_game});
  EXPECT_EQ(scene.printed("全データのマーカーを初期化中です。"), 1);
  std::vector<int> expected(10, kNotMarked);
  expected[0] = expected[2] = kMarked;
  EXPECT_EQ(markers_by_card(scene.ctx), expected);
}

TEST(DiagnosisGame, AMarkerClearingThatFailsStartsNoGame) {
  DiagnosisScene scene(desktop_edition(), deck_with_marked_cards());
  scene.ctx.settings.card_count = 10;
  const std::vector<HeaderRecord> before = deck_headers(scene.ctx);
  scene.sim.sim_files().fail_file("VANTRO3.$$$", "pwrite", EIO);
  run_menu_key(scene.ctx, MenuKey{key::ret, MenuAction::diagnosis_game});
  scene.sim.sim_files().clear_faults();
  EXPECT_EQ(scene.report_screens.size(), 1U);
  EXPECT_EQ(scene.printed("自己診断ゲーム"), 0);
  EXPECT_EQ(deck_headers(scene.ctx), before);
}

}  // namespace
}  // namespace vantro::test
