// Whole screens of both menus in both editions and every key layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/menus/menu_scene.h"
#include "tests/support/screen_text.h"

namespace vantro::test {
namespace {

const std::string kStar =
    " *******************　ルミナレクサス　電子暗記カードシステム *****************";
const std::string kRet = "      【  [RET]  単語力選手権『ルミナレクサスチャレンジゲーム』実行。 】";
const std::string kSpc = "      【  [SPC]  ＳＵＢ ＭＥＮＵ ( 終了メニューを含む )を選択します。 】";
const std::string kCounts =
    "      〔   データ数は    6 語。習熟レベル別の単語数は下記の通りです。 〕";
const std::string kLevels = "         [１＝   1][２＝   1][３＝   1][４＝   1][５＝   1][６＝   1]";

const std::vector<std::string> kReorderDigits = {
    "      【  [ 0 ]  単語カードをシャッフルして、ランダムに並べ替えます。 】",
    "      【  [ 1 ]  [レベル６の完全記憶済]カードを最下位に並べ替えます。 】",
    "      【  [ 2 ]  [学習した時刻のふるい]カードを優先的に並べ替えます。 】",
    "      【  [ 3 ]  [学習した回数の少ない]カードを優先的に並べ替えます。 】",
    "      【  [ 4 ]  [記憶したレベルの低い]カードを優先的に並べ替えます。 】",
    "      【  [ 5 ]  (マーカーのつけられた)カードを優先的に並べ替えます。 】",
};

std::vector<std::string> main_menu_rows(const std::string& title,
                                        const std::vector<std::string>& reorder) {
  std::vector<std::string> rows = {kStar, title, kRet};
  rows.insert(rows.end(), reorder.begin(), reorder.end());
  rows.insert(rows.end(), {kSpc, kCounts, kLevels});
  return rows;
}

TEST(MainMenuScreen, DesktopShowsTheMenuAndTheLevelCountsWithTheCursorAfterThem) {
  MenuScene scene(desktop_edition());
  EXPECT_FALSE(scene.main_menu(""));
  EXPECT_EQ(scene.dump(),
            screen_of(main_menu_rows(
                "                          《 ＭＡＩＮ　ＭＥＮＵ 》  [ H ]キーでヘルプ表示",
                kReorderDigits)));
  EXPECT_EQ(scene.sim().screen().grid().cursor_row, 12);
  EXPECT_EQ(scene.sim().screen().grid().cursor_column, 70);
}

TEST(MainMenuScreen, LevelCountsShowTheCountsOfTheLoadedDeck) {
  MenuScene scene(desktop_edition(), 0,
                  "M[]T[]L[6][][a][b][c]\r\nM[]T[]L[6][][a][b][c]\r\nM[]T[]L[2][][a][b][c]\r\n");
  EXPECT_FALSE(scene.main_menu(""));
  EXPECT_EQ(scene.row(11),
            "      〔   データ数は    3 語。習熟レベル別の単語数は下記の通りです。 〕");
  EXPECT_EQ(scene.row(12), "         [１＝   0][２＝   1][３＝   0][４＝   0][５＝   0][６＝   2]");
}

struct PalmMainCase {
  int hp100_mode;
  std::vector<std::string> reorder;
};

std::ostream& operator<<(std::ostream& out, const PalmMainCase& c) {
  return out << "HP100 mode " << c.hp100_mode;
}

class PalmMainMenuScreen : public testing::TestWithParam<PalmMainCase> {};

TEST_P(PalmMainMenuScreen, ShowsTheLinesOfTheModesLayoutWithoutTheHelpHint) {
  MenuScene scene(palm_edition(), GetParam().hp100_mode);
  EXPECT_FALSE(scene.main_menu(""));
  EXPECT_EQ(scene.dump(),
            screen_of(main_menu_rows("                          《 ＭＡＩＮ　ＭＥＮＵ 》  ",
                                     GetParam().reorder)));
}

const std::vector<std::string> kReorderA = {
    "      【  [ 7 ]  単語カードをシャッフルして、ランダムに並べ替えます。 】",
    "      【  [ 4 ]  [レベル６の完全記憶済]カードを最下位に並べ替えます。 】",
    "      【  [ 1 ]  [学習した時刻のふるい]カードを優先的に並べ替えます。 】",
    "      【  [ 0 ]  [学習した回数の少ない]カードを優先的に並べ替えます。 】",
    "      【  [ . ]  [記憶したレベルの低い]カードを優先的に並べ替えます。 】",
    "      【  [ 3 ]  (マーカーのつけられた)カードを優先的に並べ替えます。 】",
};
const std::vector<std::string> kReorderB = {
    "      【  [DEL]  単語カードをシャッフルして、ランダムに並べ替えます。 】",
    "      【  [ 7 ]  [レベル６の完全記憶済]カードを最下位に並べ替えます。 】",
    "      【  [ 4 ]  [学習した時刻のふるい]カードを優先的に並べ替えます。 】",
    "      【  [ 1 ]  [学習した回数の少ない]カードを優先的に並べ替えます。 】",
    "      【  [ 0 ]  [記憶したレベルの低い]カードを優先的に並べ替えます。 】",
    "      【  [ . ]  (マーカーのつけられた)カードを優先的に並べ替えます。 】",
};

INSTANTIATE_TEST_SUITE_P(Modes, PalmMainMenuScreen,
                         testing::Values(PalmMainCase{0, kReorderDigits},
                                         PalmMainCase{1, kReorderDigits},
                                         PalmMainCase{2, kReorderA},
                                         PalmMainCase{3, kReorderDigits},
                                         PalmMainCase{4, kReorderB}));

// --- Sub menu.

const std::vector<std::string> kSubHeading = {
    " ********************　ルミナレクサス　電子暗記カードシステム ****************",
    "                            《   ＳＵＢ　ＭＥＮＵ  》 [ H ]キーでヘルプ表示",
};
const std::string kDiagnosis =
    "      【  [RET]  英単語の記憶量と記憶中枢の反応速度を診断するゲーム。 】";
const std::string kStudyJ =
    "      【  [ J ]  ( 英単語 → 日本語 )に翻訳する連続学習を開始します。 】";
const std::string kStudyE =
    "      【  [ E ]  ( 日本語 → 英単語 )に翻訳する連続学習を開始します。 】";
const std::vector<std::string> kDesktopFirstPage = {
    kDiagnosis,
    kStudyJ,
    kStudyE,
    "      【  [ 0 ]  英単語と日本語訳を対照表にしてファイルに出力します。 】",
    "      【  [ 1 ]  全項目と履歴の一覧を現在の配置順でﾌｧｲﾙに出力します。 】",
    "      【  [ 2 ]  ランダムに並べ替えた単語カードを元の順序に戻します。 】",
    "      【  [ 3 ]  問題と解答を表示するインターバルタイムを変更します。 】",
};
const std::string kMorePrompt = "+++++++ 次を表示します。[RET]を押してください。";
const std::string kExit =
    "      【  [ESC]  履歴を[  VANTRO.HST ]に保存してシステムを終了します。】";
const std::string kBack =
    "      【  [SPC]  ＭＡＩＮ ＭＥＮＵ にもどります。                     】";
const std::vector<std::string> kDesktopSecondPage = {
    "      【  [ 4 ]  現在の履歴を保存し新たなデータファイルを選択します。 】",
    "      【  [ 5 ]  マーカーがつけられたデータからマーカーを削除します。 】",
    "      【  [ 6 ]  学習した時刻の[新しい]カードを優先的に並べ替えます。 】",
    "",
    kExit,
    kBack,
    "+++++++ 指定の文字を入力して下さい。[U]を押すともう一度前の画面を表示します。",
};

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(SubMenuScreen, DesktopFirstPageWaitsAtItsPrompt) {
  MenuScene scene(desktop_edition());
  EXPECT_FALSE(scene.sub_menu(""));
  EXPECT_EQ(scene.dump(), screen_of(joined({kSubHeading, kDesktopFirstPage, {kMorePrompt}})));
  EXPECT_EQ(scene.sim().screen().grid().cursor_row, 10);
}

TEST(SubMenuScreen, DesktopSecondPageFollowsAnyKeyAndNamesTheHistoryFile) {
  for (const char* key : {"\r", "x", "U", "\033"}) {
    SCOPED_TRACE(testing::Message() << "key " << int{key[0]});
    MenuScene scene(desktop_edition());
    EXPECT_FALSE(scene.sub_menu(key));
    EXPECT_EQ(
        scene.dump(),
        screen_of(joined({kSubHeading, kDesktopFirstPage, {kMorePrompt}, kDesktopSecondPage})));
    EXPECT_EQ(scene.sim().screen().grid().cursor_row, 18);
  }
}

TEST(SubMenuScreen, ExitLineWidensForANameLongerThanElevenColumns) {
  MenuScene scene(desktop_edition());
  scene.ctx().deck_files.history = "VANTRO10.HST";
  EXPECT_FALSE(scene.sub_menu("\r"));
  EXPECT_EQ(scene.row(15),
            "      【  [ESC]  履歴を[ VANTRO10.HST ]に保存してシステムを終了します。】");
}

TEST(SubMenuScreen, UAtTheLastPromptPrintsBothPagesAgainBelowTheOldOnes) {
  for (const char* key : {"U", "u"}) {
    MenuScene scene(desktop_edition());
    EXPECT_FALSE(scene.sub_menu(std::string("\r") + key + "\r"));
    // Everything printed so far, the empty row under the cursor last; the screen scrolled.
    std::vector<std::string> printed = joined({kSubHeading,
                                               kDesktopFirstPage,
                                               {kMorePrompt},
                                               kDesktopSecondPage,
                                               kDesktopFirstPage,
                                               {kMorePrompt},
                                               kDesktopSecondPage,
                                               {""}});
    printed.erase(printed.begin(), printed.end() - kScreenRows);
    EXPECT_EQ(scene.dump(), screen_of(printed)) << "key " << key;
    EXPECT_EQ(scene.deck_order(), kRegistrationOrder);
  }
}

struct PalmSubCase {
  int hp100_mode;
  std::vector<std::string> lines;  // the five lines between the E line and the ESC line
};

std::ostream& operator<<(std::ostream& out, const PalmSubCase& c) {
  return out << "HP100 mode " << c.hp100_mode;
}

class PalmSubMenuScreen : public testing::TestWithParam<PalmSubCase> {};

TEST_P(PalmSubMenuScreen, IsOnePageWithoutPromptsOrHelp) {
  MenuScene scene(palm_edition(), GetParam().hp100_mode);
  EXPECT_FALSE(scene.sub_menu(""));
  EXPECT_EQ(scene.dump(),
            screen_of(joined({{"                            《   ＳＵＢ　ＭＥＮＵ  》 ", kDiagnosis,
                               kStudyJ, kStudyE},
                              GetParam().lines,
                              {kExit, kBack}})));
  EXPECT_EQ(scene.sim().screen().grid().cursor_row, 12);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PalmSubMenuScreen,
    testing::Values(
        PalmSubCase{0,
                    {"      【  [ 0 ]  英単語と日本語訳を対照表にしてファイルに出力します。 】",
                     "      【  [ 1 ]  全項目と履歴の一覧を現在の配置順でﾌｧｲﾙに出力します。 】",
                     "      【  [ 2 ]  ランダムに並べ替えた単語カードを元の順序に戻します。 】",
                     "      【  [ 3 ]  問題と解答を表示するインターバルタイムを変更します。 】",
                     "      【  [ 4 ]  マーカーがつけられたデータからマーカーを削除します。 】"}},
        PalmSubCase{2,
                    {"      【  [ 7 ]  英単語と日本語訳を対照表にしてファイルに出力します。 】",
                     "      【  [ 4 ]  全項目と履歴の一覧を現在の配置順でﾌｧｲﾙに出力します。 】",
                     "      【  [ 1 ]  ランダムに並べ替えた単語カードを元の順序に戻します。 】",
                     "      【  [ 0 ]  問題と解答を表示するインターバルタイムを変更します。 】",
                     "      【  [ . ]  マーカーがつけられたデータからマーカーを削除します。 】"}},
        PalmSubCase{4,
                    {"      【  [DEL]  英単語と日本語訳を対照表にしてファイルに出力します。 】",
                     "      【  [ 7 ]  全項目と履歴の一覧を現在の配置順でﾌｧｲﾙに出力します。 】",
                     "      【  [ 4 ]  ランダムに並べ替えた単語カードを元の順序に戻します。 】",
                     "      【  [ 1 ]  問題と解答を表示するインターバルタイムを変更します。 】",
                     "      【  [ 0 ]  マーカーがつけられたデータからマーカーを削除します。 】"}}));

}  // namespace
}  // namespace vantro::test
