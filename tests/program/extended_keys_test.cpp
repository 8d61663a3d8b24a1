// Extended keys at the waits that read single codes with get_key: a whole program of either
// edition is run to the wait, the key is pressed, and what follows is what its two codes, 0
// and then the scan code, make of the screens.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "tests/startup/startup_support.h"

namespace vantro::test {
namespace {

constexpr int kHome = key::extended + 71;   // "G"
constexpr int kUp = key::extended + 72;     // "H"
constexpr int kPgUp = key::extended + 73;   // "I"
constexpr int kLeft = key::extended + 75;   // "K"
constexpr int kRight = key::extended + 77;  // "M"
constexpr int kEnd = key::extended + 79;    // "O"
constexpr int kDown = key::extended + 80;   // "P"
constexpr int kF7 = key::extended + 65;     // "A"
constexpr int kF8 = key::extended + 66;
constexpr int kF9 = key::extended + 67;
constexpr int kF10 = key::extended + 68;  // "D"
constexpr int kRet = key::ret;
constexpr int kEscKey = key::esc;

constexpr std::string_view kDeck =
    "M[2]T[0]L[1]D[310000][i1-0][i2-0][w-0]\r\n"
    "M[2]T[0]L[1]D[310000][i1-1][i2-1][w-1]\r\n"
    "M[2]T[0]L[1]D[310000][i1-2][i2-2][w-2]\r\n"
    "M[2]T[0]L[1]D[310000][i1-3][i2-3][w-3]\r\n"
    "M[2]T[0]L[1]D[310000][i1-4][i2-4][w-4]\r\n"
    "M[2]T[0]L[1]D[310000][i1-5][i2-5][w-5]\r\n";

// Title, work drive, flip by key, data file 0: the main menu of a generic DOS machine.
constexpr std::string_view kToTheMenu = "\r\r\r0";

// Texts the player looks for on the screen.
constexpr std::string_view kMainMenu = "《 ＭＡＩＮ　ＭＥＮＵ 》";
constexpr std::string_view kSubMenu = "《   ＳＵＢ　ＭＥＮＵ  》";
constexpr std::string_view kHelp1 = "【  １．概要説明  】";
constexpr std::string_view kRankA = "( ﾗﾝｸ Ａ )";
constexpr std::string_view kRankG = "( ﾗﾝｸ Ｇ )";
constexpr std::string_view kRange = "問題の出題範囲";
constexpr std::string_view kPanel = "難易レベル";
constexpr std::string_view kOutOfTable = "番 外 !";
constexpr std::string_view kMouseQuestion = "マウスを使用することもできます";

struct Case {
  std::string name;
  bool palm;
  std::string_view system_file;
  std::string_view typed_ahead;
  std::vector<ScreenStep> steps;
  std::string printed;  // a text the program printed exactly `times` times
  int times;
  std::string_view shown = {};  // a text on the screen the run stops on
};

constexpr std::string_view kGeneric = "3\r\n0\r\n";
constexpr std::string_view kPc98 = "0\r\n0\r\n";
const std::string kRankPrompt =
    "+++++++ [A-J]or[ESC]を入力して下さい。[U]を押すと前の画面を表示します。";

std::string panel_of(char rank) { return std::string("難易レベル 【   ") + rank + "   】"; }

std::vector<Case> cases() {
  std::vector<Case> all = {
      {"help, Down at the first wait answers the second too",
       false,
       kGeneric,
       kToTheMenu,
       {{kMainMenu, {'h'}}, {kHelp1, {kDown}}},
       "<　何かキーを押して下さい。>",
       1,
       kHelp1},
      {"help, Up at the last wait: its H opens the help again from the main menu",
       false,
       kGeneric,
       kToTheMenu,
       {{kMainMenu, {'h'}},
        {kHelp1, {kRet, kRet, kRet, kRet, kRet, kRet, kRet, kRet, kRet, kRet, kRet, kRet,
                  kRet, kRet, kRet, kRet, kRet, kRet, kRet, kRet, kRet, kRet, kUp}}},
       std::string(kHelp1),
       2,
       kHelp1},
      {"desktop challenge rank, Down at the first page passes the second",
       false,
       kGeneric,
       kToTheMenu,
       {{kMainMenu, {kRet}}, {kRankA, {kDown}}},
       std::string(kRankG),
       1,
       kRankPrompt},
      {"desktop challenge rank, F7 at the choice: 0 shows the pages again, A passes the first",
       false,
       kGeneric,
       kToTheMenu,
       {{kMainMenu, {kRet}}, {kRankA, {kRet, kRet, kF7}}},
       std::string(kRankG),
       2},
      {"desktop diagnosis rank, Up at the first page passes the second",
       false,
       kGeneric,
       kToTheMenu,
       {{kMainMenu, {key::space}}, {kSubMenu, {kRet, kRet}}, {kRankA, {kUp}}},
       "     ( ﾗﾝｸ Ｇ ) 持ち点 　４００点、制限時間  ４秒、間違うと 減点 ２０点",
       1,
       kRankPrompt},
      {"palmtop challenge rank, End: 0 and O print the page twice more",
       true,
       kGeneric,
       kToTheMenu,
       {{kMainMenu, {kRet}}, {kRankA, {kEnd}}},
       std::string(kRankA),
       3},
      // The panel is printed once more with the final figures after ESC.
      {"palmtop diagnosis rank, Up is rank H",
       true,
       kGeneric,
       kToTheMenu,
       {{kMainMenu, {key::space}}, {kSubMenu, {kRet}}, {kRankA, {kUp}}, {kPanel, {kEscKey}}},
       panel_of('H'),
       2},
      {"mouse option, the right arrow's M chooses the mouse",
       false,
       kPc98,
       "\r",
       {{kMouseQuestion, {kRight}}},
       "マウスが使用可能になりました",
       1},
      {"mouse option, the left arrow is ignored",
       false,
       kPc98,
       "\r",
       {{kMouseQuestion, {kLeft}}},
       "マウスが使用可能になりました",
       0,
       kMouseQuestion},
      {"score table out of the table, Up: its H opens the desktop's help from the main menu",
       false,
       kGeneric,
       kToTheMenu,
       {{kMainMenu, {kRet}},
        {kRankA, {kRet, kRet, 'a'}},
        {kRange, {kRet, '1'}},
        {kPanel, {kEscKey}},
        {kOutOfTable, {kUp}}},
       std::string(kHelp1),
       1,
       kHelp1},
      {"score table out of the table, Up: the palmtop's main menu ignores its H",
       true,
       kGeneric,
       kToTheMenu,
       {{kMainMenu, {kRet}},
        {kRankA, {'a'}},
        {kRange, {'1'}},
        {kPanel, {kEscKey}},
        {kOutOfTable, {kUp}}},
       std::string(kHelp1),
       0,
       kMainMenu},
  };
  // The palmtop's challenge rank screen is one page: 0 prints it again, the scan code chooses.
  const std::pair<int, char> ranks[] = {{kUp, 'H'}, {kHome, 'G'}, {kPgUp, 'I'}, {kF7, 'A'},
                                        {kF8, 'B'}, {kF9, 'C'},   {kF10, 'D'}};
  for (const auto& [key, rank] : ranks) {
    all.push_back({std::string("palmtop challenge rank, scan code ") + std::to_string(key - 256),
                   true,
                   kGeneric,
                   kToTheMenu,
                   {{kMainMenu, {kRet}}, {kRankA, {key}}, {kRange, {'1'}}, {kPanel, {kEscKey}}},
                   panel_of(rank),
                   1});
  }
  return all;
}

TEST(ExtendedKeys, AreTwoCodesAtEveryWaitThatReadsSingleCodes) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    StartupRun run;
    run.system_file(c.system_file);
    write_file(run.dir / "VANTRO.HST", kDeck);
    run.sim.set_mouse_driver(0xFFFF);
    run.sim.type(c.typed_ahead);
    std::size_t next = 0;
    follow_steps(run.sim, c.steps, next);
    const RunResult result = c.palm ? run.palm() : run.desktop();
    EXPECT_TRUE(result.waiting_for_input);
    EXPECT_EQ(next, c.steps.size()) << "the run stopped before step " << next;
    EXPECT_EQ(count_of(run.sim.console_output(), sjis(c.printed)), c.times) << c.printed;
    if (!c.shown.empty()) {
      EXPECT_NE(run.dump().find(c.shown), std::string::npos) << run.dump();
    }
  }
}

}  // namespace
}  // namespace vantro::test
