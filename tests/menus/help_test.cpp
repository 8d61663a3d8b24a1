// The desktop's help: its eleven screens walked to the end with every kind of key, what it
// prints, and how both menus of both editions reach it.

#include "menus/help.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/text.h"
#include "editions/desktop/desktop_help.h"
#include "tests/menus/menu_scene.h"

namespace vantro::test {
namespace {

const std::string kLongStar =
    "******************　ルミナレクサス 電子暗記カードシステム　******************";
const std::string kShortStar =
    "*****************　ルミナレクサス 電子暗記カードシステム　*****************";
const std::string kContinue = "+++++++++++ 次を表示します。[RET]を押して下さい。";
const std::string kClosing = "<　何かキーを押して下さい。>";

struct ExpectedScreen {
  const std::string& star;
  std::string title;
  int waits;
};

const ExpectedScreen kExpected[] = {
    {kLongStar, "                          【  １．概要説明  】", 3},
    {kLongStar, "                          【  ２．機能概要  】", 2},
    {kLongStar, "                          【  続．機能概要  】", 2},
    {kLongStar, "                          【  ３．実行方法  】", 2},
    {kLongStar, "                          【  ４．学習方法  】", 2},
    {kLongStar, "                          【  ５．適合機種  】", 2},
    {kLongStar, "                    【  ６．ユーザーサポートについて 】", 2},
    {kLongStar, "            　   【  ７．プログラムの再配布・転載について 】", 2},
    {kShortStar, "                     【  ８．単語データの入力について 】", 2},
    {kShortStar, "                 【  データタイトル ファイルの作成方法  】", 2},
    {kLongStar, "                 【  ９．単語力から読解力への飛躍について 】", 2},
};

// The screen as it stood when the help waited for a key.
struct Wait {
  std::vector<std::string> rows;  // rows 1 to 25
  int cursor_row = 0;
  int cursor_column = 0;
};

struct Walk {
  std::vector<Wait> waits;
  std::string output;  // every byte the help sent
  bool finished = false;
};

// Runs the help of `edition`, answering every wait with `key` as a user would, after looking.
Walk walk_help(const Edition& edition, int key) {
  TempDir dir;
  SimMachine sim;
  Context ctx(sim, edition, dir.path());
  Walk walk;
  sim.set_player([&](SimMachine& machine) {
    if (walk.waits.size() > 100) return;  // a help that never ends runs out of keys here
    Wait wait;
    for (int r = 1; r <= kScreenRows; ++r) wait.rows.push_back(machine.screen().row_text(r));
    wait.cursor_row = machine.screen().grid().cursor_row;
    wait.cursor_column = machine.screen().grid().cursor_column;
    walk.waits.push_back(wait);
    machine.press_at(machine.elapsed(), key);
  });
  try {
    show_help(ctx);
    walk.finished = true;
  } catch (const SimOutOfInput&) {
  }
  walk.output = sim.console_output();
  return walk;
}

TEST(Help, WalksElevenScreensWithTheirHeadingsWaitsAndPrompts) {
  const Walk walk = walk_help(desktop_edition(), key::ret);
  ASSERT_TRUE(walk.finished);
  std::size_t at = 0;
  for (const ExpectedScreen& screen : kExpected) {
    SCOPED_TRACE(screen.title);
    const Wait* previous = nullptr;
    for (int w = 1; w <= screen.waits; ++w, ++at) {
      ASSERT_LT(at, walk.waits.size());
      const Wait& wait = walk.waits[at];
      // The heading stays on top: nothing on the screen has scrolled.
      EXPECT_EQ(wait.rows[0], screen.star);
      EXPECT_EQ(wait.rows[1], screen.title);
      if (w < screen.waits) {
        EXPECT_EQ(wait.rows[static_cast<std::size_t>(wait.cursor_row - 2)], kContinue);
        EXPECT_EQ(wait.cursor_column, 1);
      } else {
        const std::string& row = wait.rows[static_cast<std::size_t>(wait.cursor_row - 1)];
        EXPECT_TRUE(row.ends_with(kClosing)) << row;
        EXPECT_EQ(row.find_first_not_of("　"), row.find('<')) << row;
      }
      // A later block is printed below the earlier ones, which stay.
      if (previous != nullptr) {
        EXPECT_GT(wait.cursor_row, previous->cursor_row);
        for (int r = 0; r < previous->cursor_row - 1; ++r) {
          EXPECT_EQ(wait.rows[static_cast<std::size_t>(r)],
                    previous->rows[static_cast<std::size_t>(r)]);
        }
      }
      previous = &wait;
    }
  }
  EXPECT_EQ(at, walk.waits.size());
}

// What the help sends, screen by screen: the heading byte for byte, no line wider than 79
// bytes of CP932, and the prompts of the screen's waits.
TEST(Help, PrintsEveryScreenWithinItsWidthInCp932) {
  const Walk walk = walk_help(desktop_edition(), key::ret);
  ASSERT_TRUE(walk.finished);
  std::vector<std::string> screens;
  for (std::size_t at = walk.output.find("\033[2J"); at != std::string::npos;) {
    const std::size_t next = walk.output.find("\033[2J", at + 1);
    screens.push_back(walk.output.substr(at + 4, next == std::string::npos ? next : next - at - 4));
    at = next;
  }
  ASSERT_EQ(screens.size(), std::size(kExpected));
  for (std::size_t s = 0; s < screens.size(); ++s) {
    const ExpectedScreen& expected = kExpected[s];
    const std::string& screen = screens[s];
    SCOPED_TRACE(expected.title);
    EXPECT_TRUE(screen.starts_with(sjis(expected.star) + "\n" + sjis(expected.title) + "\n"));
    EXPECT_TRUE(screen.ends_with(sjis(kClosing)));
    int prompts = 0;
    std::size_t begin = 0;
    for (std::size_t end = screen.find('\n'); begin < screen.size();
         end = screen.find('\n', begin)) {
      const std::string line = screen.substr(begin, end == std::string::npos ? end : end - begin);
      EXPECT_LE(line.size(), 79U) << line;
      EXPECT_EQ(line.find('\033'), std::string::npos);
      if (line == sjis(kContinue)) ++prompts;
      if (end == std::string::npos) break;
      begin = end + 1;
    }
    EXPECT_EQ(prompts, expected.waits - 1);
  }
}

// Any key at any wait only goes on: the same screens come as with RET, one wait each.
class HelpKey : public testing::TestWithParam<int> {};

TEST_P(HelpKey, AtEveryWaitOnlyContinues) {
  const Walk with_ret = walk_help(desktop_edition(), key::ret);
  const Walk walk = walk_help(desktop_edition(), GetParam());
  ASSERT_TRUE(walk.finished);
  ASSERT_EQ(walk.waits.size(), with_ret.waits.size());
  for (std::size_t w = 0; w < walk.waits.size(); ++w) {
    EXPECT_EQ(walk.waits[w].rows, with_ret.waits[w].rows) << "wait " << w;
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, HelpKey, testing::Values(key::esc, key::space, 'q', 'H', key::bs),
                         [](const testing::TestParamInfo<int>& param) {
                           return "code_" + std::to_string(param.param);
                         });

// An extended key is two codes, 0 and its scan code, and each answers a wait: the help is
// walked in half as many presses, the screens at every other wait the same as with RET.
TEST(Help, AnExtendedKeyAnswersTwoWaits) {
  const Walk with_ret = walk_help(desktop_edition(), key::ret);
  for (const int code : {key::extended + 72, key::extended + 59, key::extended + key::del_scan}) {
    const Walk walk = walk_help(desktop_edition(), code);
    ASSERT_TRUE(walk.finished) << code;
    ASSERT_EQ(walk.waits.size(), (with_ret.waits.size() + 1) / 2) << code;
    for (std::size_t w = 0; w < walk.waits.size(); ++w) {
      EXPECT_EQ(walk.waits[w].rows, with_ret.waits[2 * w].rows) << code << ", wait " << 2 * w;
    }
  }
}

TEST(Help, ThePalmtopHasNone) {
  const Walk walk = walk_help(palm_edition(), key::ret);
  EXPECT_TRUE(walk.finished);
  EXPECT_TRUE(walk.waits.empty());
  EXPECT_EQ(walk.output, "");
}

// --- Reaching the help from the menus of a whole program run.

constexpr std::string_view kStartUp = "\r\r\r0";  // title, work drive, flip by key, file 0

struct ProgramRun {
  TempDir dir;
  SimMachine sim;

  explicit ProgramRun(int hp100_mode) {
    write_file(dir / "VANTRO.SYS", system_file(hp100_mode));
    write_file(dir / "VANTRO.HST", kSixCards);
  }
  RunResult go(const Edition& edition, std::string_view keys) {
    sim.type(kStartUp);
    sim.type(keys);
    return run(sim, edition, dir.path());
  }
  int help_screens_shown() const {
    const std::string& out = sim.console_output();
    const std::string& title = sjis("【  １．概要説明  】");
    int shown = 0;
    for (std::size_t at = out.find(title); at != std::string::npos; at = out.find(title, at + 1))
      ++shown;
    return shown;
  }
};

const std::string kMainTitle =
    "                          《 ＭＡＩＮ　ＭＥＮＵ 》  [ H ]キーでヘルプ表示";

TEST(HelpFromTheMenus, HAndHInBothDesktopMenusShowItAndThenTheMainMenu) {
  const struct {
    const char* name;
    std::string keys;
  } cases[] = {
      {"main h", "h"},
      {"main H", "H"},
      {"main up arrow", std::string("\0\x48", 2)},
      {"sub h at the second prompt", " \rh"},
      {"sub H after a key of no meaning", " \rxH"},
      {"sub h after reprinting", " \ru\rh"},
  };
  for (const auto& c : cases) {
    ProgramRun program(0);
    const RunResult result = program.go(desktop_edition(), c.keys + kWholeHelp);
    ASSERT_TRUE(result.waiting_for_input) << c.name;
    EXPECT_EQ(program.help_screens_shown(), 1) << c.name;
    EXPECT_EQ(program.sim.screen().row_text(2), kMainTitle) << c.name;
    EXPECT_EQ(program.sim.screen().row_text(12),
              "         [１＝   1][２＝   1][３＝   1][４＝   1][５＝   1][６＝   1]")
        << c.name;
  }
}

TEST(HelpFromTheMenus, ThePalmtopIgnoresHInBothMenusOfEveryLayout) {
  for (int mode = 0; mode <= 4; ++mode) {
    ProgramRun program(mode);
    const RunResult result = program.go(palm_edition(), "hH hH");
    ASSERT_TRUE(result.waiting_for_input) << "mode " << mode;
    EXPECT_EQ(program.help_screens_shown(), 0) << "mode " << mode;
    EXPECT_EQ(program.sim.screen().row_text(1),
              "                            《   ＳＵＢ　ＭＥＮＵ  》")
        << "mode " << mode;
  }
}

}  // namespace
}  // namespace vantro::test
