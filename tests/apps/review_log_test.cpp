// Sessions the built program did not end itself: killed, interrupted from outside or hung up
// after three answers. The next session that loads the deck has every answer once, in the deck
// and in its review log, and says how many cards came back.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/apps/pty_program.h"
#include "tests/apps/terminal_user.h"
#include "tests/support/review_log_rows.h"

namespace vantro {
namespace {

using test::answer_shown;
using test::changed_lines;
using test::drill_card_shown;
using test::drill_key;
using test::Folder;
using test::kDemo;
using test::keys;
using test::kMainMenu;
using test::PtyProgram;
using test::read_file;
using test::start;
using test::write_file;

// The review count of a history line.
int review_count(const std::string& line) { return std::stoi(line.substr(line.find("T[") + 2)); }

// Into the J drill from the main menu; cards 0 to count - 1 graded 4, and the next one shown.
bool grade_cards_four(PtyProgram& program, int count) {
  keys(program, {" ", "\r", "j", "\r", "\r"});
  for (int number = 0; number < count; ++number) {
    const auto card = [&] { return drill_card_shown(program, number); };
    const auto answer = [&] { return card() && answer_shown(program); };
    if (!drill_key(program, card, "x") || !drill_key(program, answer, "4")) return false;
  }
  return program.pump_until([&] { return drill_card_shown(program, count); }) &&
         program.wait_idle();
}

// One signal a case, so that each stays well inside a test's time on a busy machine.
class EndedFromOutside : public ::testing::TestWithParam<int> {};

TEST_P(EndedFromOutside, ASessionLosesNoAnswerAndDoublesNone) {
  const std::string brought_back = "学習記録から、保存されなかった 3 枚の学習を復元しました。";
  const int signal = GetParam();
  Folder folder;
  const std::string demo = read_file(kDemo / "VANTRO.HST");
  write_file(folder.dir / "VANTRO.HST", demo);
  {
    PtyProgram program(VANTRO_BINARY, folder.dir.path());
    ASSERT_TRUE(start(program));
    keys(program, {"0"});
    ASSERT_TRUE(program.wait_for(kMainMenu));
    ASSERT_TRUE(grade_cards_four(program, 3)) << program.screen_text();
    ::kill(program.pid(), signal);
    ASSERT_TRUE(program.wait_end());
  }
  // A hangup saves; the others leave the history file as it was.
  const bool saved = signal == SIGHUP;
  EXPECT_EQ(changed_lines(read_file(folder.dir / "VANTRO.HST"), demo).size(), saved ? 3U : 0U);

  PtyProgram program(VANTRO_BINARY, folder.dir.path());
  ASSERT_TRUE(start(program));
  keys(program, {"0"});
  if (!saved) {
    ASSERT_TRUE(program.wait_for(brought_back)) << program.screen_text();
    keys(program, {" "});
  }
  ASSERT_TRUE(program.wait_for(kMainMenu)) << program.screen_text();
  EXPECT_EQ(test::flat(program.screen_text()).find("復元"), std::string::npos);
  keys(program, {" ", "\r", "\033"});
  test::expect_end(program, 0);

  // Each of the three cards once more in the deck, level 4.
  const std::string history = read_file(folder.dir / "VANTRO.HST");
  const std::vector<std::string> changed = changed_lines(history, demo);
  const std::vector<std::string> original = changed_lines(demo, history);
  ASSERT_EQ(changed.size(), 3U) << history;
  for (std::size_t i = 0; i < changed.size(); ++i) {
    EXPECT_TRUE(test::graded_four(changed[i])) << changed[i];
    EXPECT_EQ(review_count(changed[i]), review_count(original[i]) + 1) << changed[i];
  }
  // And in the log: three answers, each with an identity of its own, all saved.
  const std::filesystem::path log = folder.dir / "VANTRO.HST.log";
  const std::vector<test::ChangeRow> rows = test::logged_changes(log);
  ASSERT_EQ(rows.size(), 3U);
  std::set<std::pair<std::string, std::uint32_t>> identities;
  for (const test::ChangeRow& row : rows) identities.insert({row.session, row.sequence});
  EXPECT_EQ(identities.size(), 3U);
  EXPECT_EQ(test::logged_count(log, LogKind::saved), 1);
}

INSTANTIATE_TEST_SUITE_P(ReviewLogInATerminal, EndedFromOutside,
                         ::testing::Values(SIGKILL, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// A folder in the log's place before the first answer: the save still writes the deck, and
// its message says the answers are not in the log, and why.
TEST(ReviewLogInATerminal, ALogThatCannotBeWrittenIsToldAfterTheSave) {
  Folder folder;
  const std::string demo = read_file(kDemo / "VANTRO.HST");
  write_file(folder.dir / "VANTRO.HST", demo);
  PtyProgram program(VANTRO_BINARY, folder.dir.path());
  ASSERT_TRUE(start(program));
  keys(program, {"0"});
  ASSERT_TRUE(program.wait_for(kMainMenu));
  std::filesystem::create_directory(folder.dir / "VANTRO.HST.log");
  ASSERT_TRUE(grade_cards_four(program, 1)) << program.screen_text();
  keys(program, {"x"});
  ASSERT_TRUE(program.pump_until([&] { return answer_shown(program); }) && program.wait_idle());
  keys(program, {"\033"});
  ASSERT_TRUE(program.wait_for(kMainMenu)) << program.screen_text();
  keys(program, {" ", "\r", "\033"});
  ASSERT_TRUE(program.wait_for("理由: 同じ名前のディレクトリがあります")) << program.screen_text();
  const std::string screen = test::flat(program.screen_text());
  for (const char* line :
       {"【  学習記録 VANTRO.HST.log に書き込めませんでした。 】",
        "データファイル VANTRO.HST への保存はできています。",
        "この回の 1 件の学習は、vantro-deck merge と書き出しでは使われません。"}) {
    EXPECT_NE(screen.find(test::flat(line)), std::string::npos) << line << "\n" << screen;
  }
  keys(program, {" "});
  test::expect_end(program, 0);
  EXPECT_EQ(changed_lines(read_file(folder.dir / "VANTRO.HST"), demo).size(), 1U);
}

}  // namespace
}  // namespace vantro
