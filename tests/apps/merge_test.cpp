// Two copies of one deck, made by the built programs and joined by the built deck tool: a deck
// changed behind a loaded copy, whose save goes beside it and names the merge; and two folders
// standing for two machines, each studying its own copy of the demo deck.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/apps/pty_program.h"
#include "tests/apps/terminal_user.h"
#include "tests/support/review_log_rows.h"

namespace vantro::test {
namespace {

int shell_status(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The deck tool's merge of `b` into `a`, run in `folder` as the user would type it.
int merge_in(const Folder& folder, const std::string& a, const std::string& b) {
  return shell_status("cd '" + folder.dir.path().string() +
                      "' && '" VANTRO_DECK_BINARY "' merge '" + a + "' '" + b + "' -o '" + a +
                      "' >/dev/null 2>merge.err");
}

int field(const std::string& line, const char* name) {
  return std::stoi(line.substr(line.find(name) + 2));
}

std::vector<std::string> lines_of(const std::string& deck) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < deck.size();) {
    const std::size_t end = deck.find("\r\n", at);
    out.push_back(deck.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

// Into the J drill from the main menu; cards 0 to count - 1 graded `grade`, the next one shown,
// then out through the sub menu's ESC, which saves.
bool study_and_leave(PtyProgram& program, int count, const char* grade) {
  keys(program, {" ", "\r", "j", "\r", "\r"});
  for (int number = 0; number < count; ++number) {
    const auto card = [&] { return drill_card_shown(program, number); };
    const auto answer = [&] { return card() && answer_shown(program); };
    if (!drill_key(program, card, "x") || !drill_key(program, answer, grade)) return false;
  }
  const auto next = [&] { return drill_card_shown(program, count); };
  if (!drill_key(program, next, "x") ||
      !drill_key(
          program, [&] { return answer_shown(program); }, "\033") ||
      !program.wait_for(kMainMenu)) {
    return false;
  }
  keys(program, {" ", "\r", "\033"});
  return true;
}

std::set<std::pair<std::string, std::uint32_t>> answer_identities(
    const std::filesystem::path& log) {
  std::set<std::pair<std::string, std::uint32_t>> out;
  for (const ChangeRow& row : logged_changes(log)) out.insert({row.session, row.sequence});
  return out;
}

TEST(MergeInATerminal, ADeckSavedBesideItsChangedFileNamesTheMergeThatJoinsThem) {
  Folder folder;
  const std::string demo = read_file(kDemo / "VANTRO.HST");
  write_file(folder.dir / "VANTRO.HST", demo);
  PtyProgram program(VANTRO_BINARY, folder.dir.path());
  ASSERT_TRUE(start(program));
  keys(program, {"0"});
  ASSERT_TRUE(program.wait_for(kMainMenu)) << program.screen_text();
  ASSERT_TRUE(grade_first_card_four(program)) << program.screen_text();
  // Another machine's copy arrives while the deck is loaded: a card more, at the top.
  const std::string theirs = "M[2]T[  1]L[1]D[ 8000][][\x82\xe8\x82\xf1\x82\xb2][apple]\r\n" + demo;
  write_file(folder.dir / "VANTRO.HST", theirs);
  ASSERT_TRUE(leave_from_the_second_card(program)) << program.screen_text();
  ASSERT_TRUE(program.wait_for("二つを一つにするには、このフォルダで次のように入力して下さい。"))
      << program.screen_text();
  ASSERT_TRUE(program.wait_for("vantro-deck merge VANTRO.HST VANTRO.HST."))
      << program.screen_text();
  const std::string shown = flat(program.screen_text());
  const std::size_t at = shown.find("vantro-deck merge VANTRO.HST ") + 29;
  const std::string beside = shown.substr(at, shown.find(' ', at) - at);
  EXPECT_NE(shown.find(" -o VANTRO.HST"), std::string::npos) << shown;
  keys(program, {" "});
  expect_end(program, 0);

  // The command as shown joins the two: the card the other copy added, the card this session
  // studied, its answer once in the log and counted as the deck's.
  ASSERT_EQ(merge_in(folder, "VANTRO.HST", beside), 0) << read_file(folder.dir / "merge.err");
  const std::vector<std::string> merged = lines_of(read_file(folder.dir / "VANTRO.HST"));
  const std::vector<std::string> original = lines_of(demo);
  ASSERT_EQ(merged.size(), original.size() + 1);
  EXPECT_NE(merged[0].find("[apple]"), std::string::npos);
  EXPECT_TRUE(graded_four(merged[1])) << merged[1];
  EXPECT_EQ(field(merged[1], "T["), field(original[0], "T[") + 1);
  for (std::size_t i = 2; i < merged.size(); ++i) EXPECT_EQ(merged[i], original[i - 1]);
  const std::filesystem::path log = folder.dir / "VANTRO.HST.log";
  EXPECT_EQ(answer_identities(log).size(), 1U);
  EXPECT_EQ(logged_count(log, LogKind::elsewhere), 0);
  // Merged once, merged for good.
  const std::string after = read_file(folder.dir / "VANTRO.HST") + read_file(log);
  ASSERT_EQ(merge_in(folder, "VANTRO.HST", beside), 0);
  EXPECT_EQ(read_file(folder.dir / "VANTRO.HST") + read_file(log), after);
}

// Each card's line by its texts (the part after the four status fields).
std::map<std::string, std::string> by_texts(const std::string& deck) {
  std::map<std::string, std::string> out;
  for (const std::string& line : lines_of(deck)) out[line.substr(line.find("]D[") + 10)] = line;
  return out;
}

// The cards whose lines a session changed, by their texts.
std::set<std::string> studied(const std::string& deck, const std::string& original) {
  std::set<std::string> out;
  const std::map<std::string, std::string> before = by_texts(original);
  for (const auto& [texts, line] : by_texts(deck)) {
    if (before.at(texts) != line) out.insert(texts);
  }
  return out;
}

TEST(MergeInATerminal, TwoMachinesStudyingOneDeckMergeIntoTheNewerStudyWithEveryAnswerOnce) {
  const std::string demo = read_file(kDemo / "VANTRO.HST");
  Folder laptop;
  Folder desktop;
  write_file(laptop.dir / "VANTRO.HST", demo);
  write_file(desktop.dir / "VANTRO.HST", demo);
  // The desktop first: its first three cards graded 2. Then the laptop, its cards sorted lowest
  // level first: two graded 4, the first of them one the desktop studied, the other not.
  for (auto [folder, sort, count, grade] :
       {std::tuple{&desktop, "", 3, "2"}, std::tuple{&laptop, "4", 2, "4"}}) {
    PtyProgram program(VANTRO_BINARY, folder->dir.path());
    ASSERT_TRUE(start(program));
    keys(program, {"0"});
    ASSERT_TRUE(program.wait_for(kMainMenu)) << program.screen_text();
    if (*sort != '\0') keys(program, {sort});
    ASSERT_TRUE(study_and_leave(program, count, grade)) << program.screen_text();
    expect_end(program, 0);
  }
  const std::set<std::string> on_desktop = studied(read_file(desktop.dir / "VANTRO.HST"), demo);
  const std::set<std::string> on_laptop = studied(read_file(laptop.dir / "VANTRO.HST"), demo);
  ASSERT_EQ(on_desktop.size(), 3U);
  ASSERT_EQ(on_laptop.size(), 2U);
  std::vector<std::string> in_both;
  std::set_intersection(on_desktop.begin(), on_desktop.end(), on_laptop.begin(), on_laptop.end(),
                        std::back_inserter(in_both));
  ASSERT_FALSE(in_both.empty());
  ASSERT_LT(in_both.size(), 2U);

  // The sync program brings the desktop's deck and log beside the laptop's as a conflict copy.
  const std::string copy = "VANTRO.sync-conflict-20261221-093512-ABCDEFG.HST";
  std::filesystem::copy_file(desktop.dir / "VANTRO.HST", laptop.dir / copy);
  std::filesystem::copy_file(desktop.dir / "VANTRO.HST.log",
                             laptop.dir / "VANTRO.HST.sync-conflict-20261221-093514-ABCDEFG.log");
  ASSERT_EQ(merge_in(laptop, "VANTRO.HST", copy), 0) << read_file(laptop.dir / "merge.err");

  // Each card once, with every review of both machines and the level of the later study.
  const std::map<std::string, std::string> merged = by_texts(read_file(laptop.dir / "VANTRO.HST"));
  const std::map<std::string, std::string> original = by_texts(demo);
  ASSERT_EQ(merged.size(), original.size());
  for (const auto& [texts, line] : merged) {
    const int reviews =
        static_cast<int>(on_desktop.contains(texts)) + static_cast<int>(on_laptop.contains(texts));
    EXPECT_EQ(field(line, "T["), field(original.at(texts), "T[") + reviews) << line;
    if (on_laptop.contains(texts)) {
      EXPECT_EQ(field(line, "L["), 4) << line;
    } else if (on_desktop.contains(texts)) {
      EXPECT_EQ(field(line, "L["), 2) << line;
    } else {
      EXPECT_EQ(line, original.at(texts));
    }
  }
  // Every answer of both machines once.
  const std::set<std::pair<std::string, std::uint32_t>> both =
      answer_identities(laptop.dir / "VANTRO.HST.log");
  EXPECT_EQ(both.size(), 5U);
  for (const auto& answer : answer_identities(desktop.dir / "VANTRO.HST.log")) {
    EXPECT_TRUE(both.contains(answer));
  }
  EXPECT_EQ(logged_changes(laptop.dir / "VANTRO.HST.log").size(), 5U);
}

}  // namespace
}  // namespace vantro::test
