#pragma once
// The user at a terminal, as the terminal tests play it: starting a drill program, typing a
// menu's keys once it waits for them, grading a card in the drill, and reading the history
// file afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "tests/apps/pty_program.h"
#include "tests/support/scenario.h"

namespace vantro::test {

inline const std::filesystem::path kDemo =
    std::filesystem::path(VANTRO_SOURCE_DIR) / "data" / "demo";
inline constexpr char kCatalogue[] = "読み込むデータファイルを選択してください";
inline constexpr char kMainMenu[] = "ＭＡＩＮ　ＭＥＮＵ";

// A folder with the generic DOS machine chosen, so that start-up asks nothing machine-specific.
struct Folder {
  Folder() { write_file(dir / "VANTRO.SYS", "3\r\n0\r\n"); }
  TempDir dir;
};

// Types `keys` one at a time, each once the program waits for a key and for nothing else:
// a screen that shows a notice first drops the keys typed during its pause. The drill drops
// them whenever it shows a card or an answer: a key for the drill is typed once its screen
// shows (see `drill_key`).
inline void keys(PtyProgram& program, std::initializer_list<const char*> typed) {
  for (const char* key : typed) {
    EXPECT_TRUE(program.wait_for_key_wait()) << "before " << key << "\n" << program.screen_text();
    program.type(key);
  }
}

// The title screen, then the work drive of `drive_key` (RET: the current directory), then
// flipping by key.
inline bool start(PtyProgram& program, const char* drive_key = "\r") {
  if (!program.answer("ルミナレクサス", "\r")) return false;
  if (!program.answer("作業用ファイルのドライブ", drive_key)) return false;
  if (!program.answer("間隔", "\r")) return false;
  return program.wait_for(kCatalogue);
}

// The rows of the drill: the card's number, and the answer or a notice under the question.
inline constexpr int kAnswerRow = 7;
inline bool drill_card_shown(const PtyProgram& program, int number) {
  return program.row_text(1).find("[No " + std::string(number < 10 ? "   " : "  ") +
                                  std::to_string(number) + " /") != std::string::npos;
}
inline bool answer_shown(const PtyProgram& program) {
  return program.row_text(kAnswerRow).find("【") != std::string::npos;
}

// Types `key` once the drill shows what it is for and waits for it.
inline bool drill_key(PtyProgram& program, const std::function<bool()>& shown, const char* key) {
  if (!program.pump_until(shown) || !program.wait_idle()) return false;
  program.type(key);
  return true;
}

// From the main menu into the J drill; its first card, shown and graded 4, and the next card
// shown: the grade is then in the work files.
inline bool grade_first_card_four(PtyProgram& program) {
  keys(program, {" ", "\r", "j", "\r", "\r"});
  const auto first = [&] { return drill_card_shown(program, 0); };
  const auto answer = [&] { return drill_card_shown(program, 0) && answer_shown(program); };
  return drill_key(program, first, "x") && drill_key(program, answer, "4") &&
         program.pump_until([&] { return drill_card_shown(program, 1); });
}

// From the drill on its second card: that card's answer shown, ESC, and out through the sub
// menu's ESC.
inline bool leave_from_the_second_card(PtyProgram& program) {
  if (!drill_key(
          program, [&] { return drill_card_shown(program, 1); }, "x") ||
      !drill_key(
          program, [&] { return answer_shown(program); }, "\033") ||
      !program.wait_for(kMainMenu)) {
    return false;
  }
  keys(program, {" ", "\r", "\033"});
  return true;
}

// The program ends, with `status`.
inline void expect_end(PtyProgram& program, int status) {
  const std::optional<ProgramEnd> end = program.wait_end();
  ASSERT_TRUE(end) << program.screen_text();
  EXPECT_EQ(end->status, status);
}

// The lines of `saved` that differ from those of `original`, which has as many lines.
inline std::vector<std::string> changed_lines(const std::string& saved,
                                              const std::string& original) {
  std::vector<std::string> changed;
  std::size_t a = 0;
  std::size_t b = 0;
  while (a < saved.size() || b < original.size()) {
    const std::size_t a_end = std::min(saved.find("\r\n", a), saved.size());
    const std::size_t b_end = std::min(original.find("\r\n", b), original.size());
    const std::string line = saved.substr(a, a_end - a);
    if (line != original.substr(b, b_end - b)) changed.push_back(line);
    a = a_end + 2;
    b = b_end + 2;
  }
  return changed;
}

// A card line graded 4 in this run: a higher review count, level 4, the same items.
inline bool graded_four(const std::string& line) {
  return line.find("L[4]D[324") != std::string::npos;
}

// Only the card graded 4 in this run changed: its review count, its level and its date.
inline void expect_one_card_graded_four(const std::string& saved, const std::string& original) {
  const std::vector<std::string> changed = changed_lines(saved, original);
  ASSERT_EQ(changed.size(), 1U);
  EXPECT_TRUE(graded_four(changed[0])) << changed[0];
}

// The screen's rows run together: a message longer than a row is found whole.
inline std::string flat(const std::string& screen) {
  std::string out;
  for (char c : screen) {
    if (c != '\n') out += c;
  }
  return out;
}

}  // namespace vantro::test
