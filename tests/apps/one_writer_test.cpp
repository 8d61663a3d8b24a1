// One deck, one writer, with the built programs in terminals: a second copy of a drill on a
// deck already loaded, a deck written behind a loaded copy's back, the deck tool over a loaded
// deck, and a work file zeroed while the deck is loaded. No review of any program is lost.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/apps/pty_program.h"
#include "tests/apps/terminal_user.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

using test::answer_shown;
using test::changed_lines;
using test::drill_card_shown;
using test::drill_key;
using test::flat;
using test::Folder;
using test::grade_first_card_four;
using test::graded_four;
using test::kCatalogue;
using test::kDemo;
using test::keys;
using test::kMainMenu;
using test::PtyOptions;
using test::PtyProgram;
using test::read_file;
using test::start;
using test::TempDir;
using test::write_file;

// A drill program whose drive E is `drive`.
PtyOptions on_drive_e(const TempDir& drive) {
  PtyOptions options;
  options.environment = {{"VANTRO_DRIVE_E", drive.path().string()}};
  return options;
}

// Loads deck 0 with the work files on drive E.
bool load_deck(PtyProgram& program) {
  if (!start(program, "e")) return false;
  keys(program, {"0"});
  return program.wait_for(kMainMenu);
}

// The first card graded 4, the drill left on the next one, and out through the sub menu's ESC.
bool grade_and_leave(PtyProgram& program) {
  if (!grade_first_card_four(program)) return false;
  const auto second = [&] { return drill_card_shown(program, 1); };
  if (!drill_key(program, second, "x") ||
      !drill_key(
          program, [&] { return answer_shown(program); }, "\033")) {
    return false;
  }
  if (!program.wait_for(kMainMenu)) return false;
  keys(program, {" ", "\r", "\033"});
  return true;
}

int shell_status(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OneWriterInATerminal, ASecondCopyOnALoadedDeckIsSentBackToTheCatalogue) {
  Folder folder;
  const std::string demo = read_file(kDemo / "VANTRO.HST");
  write_file(folder.dir / "VANTRO.HST", demo);
  const TempDir drive_a;
  const TempDir drive_b;
  PtyProgram first(VANTRO_BINARY, folder.dir.path(), on_drive_e(drive_a));
  ASSERT_TRUE(load_deck(first)) << first.screen_text();

  // The other edition, with work files of its own: the deck is the same.
  PtyProgram second(VANTRO_PALM_BINARY, folder.dir.path(), on_drive_e(drive_b));
  ASSERT_TRUE(start(second, "e")) << second.screen_text();
  keys(second, {"0"});
  ASSERT_TRUE(second.wait_for("データファイル VANTRO.HST は、もう一つのプログラムが使用中です。"))
      << second.screen_text();
  keys(second, {" "});
  ASSERT_TRUE(second.wait_for(kCatalogue)) << second.screen_text();
  keys(second, {"\033"});
  const std::optional<test::ProgramEnd> second_end = second.wait_end();
  ASSERT_TRUE(second_end);
  EXPECT_EQ(second_end->status, 0);
  EXPECT_TRUE(std::filesystem::is_empty(drive_b.path()));

  ASSERT_TRUE(grade_and_leave(first)) << first.screen_text();
  const std::optional<test::ProgramEnd> first_end = first.wait_end();
  ASSERT_TRUE(first_end) << first.screen_text();
  EXPECT_EQ(first_end->status, 0);
  const std::vector<std::string> changed =
      changed_lines(read_file(folder.dir / "VANTRO.HST"), demo);
  ASSERT_EQ(changed.size(), 1U);
  EXPECT_TRUE(graded_four(changed[0])) << changed[0];
}

// Regression: a deck written behind a loaded copy (an editor, a program that takes no lock)
// was written over by the copy's save, without a word.
TEST(OneWriterInATerminal, ADeckWrittenBehindALoadedCopyIsKeptAndTheSessionSavedBeside) {
  Folder folder;
  const std::string demo = read_file(kDemo / "VANTRO.HST");
  write_file(folder.dir / "VANTRO.HST", demo);
  const TempDir drive;
  PtyProgram program(VANTRO_BINARY, folder.dir.path(), on_drive_e(drive));
  ASSERT_TRUE(load_deck(program)) << program.screen_text();
  ASSERT_TRUE(grade_first_card_four(program)) << program.screen_text();

  const std::string edited = "M[2]T[  1]L[1]D[ 8000][][りんご][apple]\r\n" + demo;
  write_file(folder.dir / "VANTRO.HST", edited);
  const auto second = [&] { return drill_card_shown(program, 1); };
  ASSERT_TRUE(drill_key(program, second, "x"));
  ASSERT_TRUE(drill_key(
      program, [&] { return answer_shown(program); }, "\033"));
  ASSERT_TRUE(program.wait_for(kMainMenu));
  keys(program, {" ", "\r", "\033"});
  ASSERT_TRUE(program.wait_for("VANTRO.HST は、読み込んだ後で書き換えられています。"))
      << program.screen_text();
  ASSERT_TRUE(program.wait_for("保存したファイル: VANTRO.HST.")) << program.screen_text();
  keys(program, {" "});
  const std::optional<test::ProgramEnd> end = program.wait_end();
  ASSERT_TRUE(end) << program.screen_text();
  EXPECT_EQ(end->status, 0);

  EXPECT_EQ(read_file(folder.dir / "VANTRO.HST"), edited);
  std::vector<std::filesystem::path> beside;
  for (const auto& entry : std::filesystem::directory_iterator(folder.dir.path())) {
    if (entry.path().filename().string().starts_with("VANTRO.HST.")) beside.push_back(entry.path());
  }
  ASSERT_EQ(beside.size(), 1U);
  const std::vector<std::string> changed = changed_lines(read_file(beside[0]), demo);
  ASSERT_EQ(changed.size(), 1U);
  EXPECT_TRUE(graded_four(changed[0])) << changed[0];
  // The user reads the name the deck went to, and the deck tool reads the deck.
  EXPECT_EQ(shell_status("'" VANTRO_DECK_BINARY "' check '" + beside[0].string() + "' >/dev/null"),
            0);
}

// Regression: the deck tool wrote a new deck over one a drill had loaded, and the drill's save
// then put the old cards back.
TEST(OneWriterInATerminal, TheDeckToolWritesNoDeckADrillHasLoadedAndStillReadsIt) {
  Folder folder;
  const std::string demo = read_file(kDemo / "VANTRO.HST");
  write_file(folder.dir / "VANTRO.HST", demo);
  write_file(folder.dir / "new.tsv", "apple\tりんご\nbear\tくま\n");
  const TempDir drive;
  PtyProgram program(VANTRO_BINARY, folder.dir.path(), on_drive_e(drive));
  ASSERT_TRUE(load_deck(program)) << program.screen_text();

  const std::string deck = (folder.dir / "VANTRO.HST").string();
  const std::string err = (folder.dir / "err").string();
  const std::string tool = std::string("'") + VANTRO_DECK_BINARY + "' ";
  EXPECT_EQ(shell_status(tool + "import '" + (folder.dir / "new.tsv").string() + "' -o '" + deck +
                         "' --force >/dev/null 2>'" + err + "'"),
            1);
  EXPECT_EQ(read_file(err), "vantro-deck: " + deck +
                                ": a drill program (vantro or vantro-palm) has this deck loaded; "
                                "nothing written\n");
  for (const char* command : {"check", "stats", "export"}) {
    EXPECT_EQ(shell_status(tool + command + " '" + deck + "' >/dev/null 2>'" + err + "'"), 0)
        << command;
    EXPECT_EQ(read_file(err), "") << command;
  }

  ASSERT_TRUE(grade_and_leave(program)) << program.screen_text();
  const std::optional<test::ProgramEnd> end = program.wait_end();
  ASSERT_TRUE(end) << program.screen_text();
  EXPECT_EQ(end->status, 0);
  const std::vector<std::string> changed =
      changed_lines(read_file(folder.dir / "VANTRO.HST"), demo);
  ASSERT_EQ(changed.size(), 1U);
  EXPECT_TRUE(graded_four(changed[0])) << changed[0];
  // Free again once the drill has saved it.
  EXPECT_EQ(shell_status(tool + "import '" + (folder.dir / "new.tsv").string() + "' -o '" + deck +
                         "' --force >/dev/null 2>&1"),
            0);
}

// Regression: a text work file zeroed in place (its size unchanged) was saved as a deck of
// empty cards.
TEST(OneWriterInATerminal, AZeroedTextWorkFileIsRefusedAtTheSave) {
  Folder folder;
  const std::string demo = read_file(kDemo / "VANTRO.HST");
  write_file(folder.dir / "VANTRO.HST", demo);
  const TempDir drive;
  PtyProgram program(VANTRO_BINARY, folder.dir.path(), on_drive_e(drive));
  ASSERT_TRUE(load_deck(program)) << program.screen_text();
  {
    const std::filesystem::path text = drive / "VANTRO1.$$$";
    const std::string zeros(std::filesystem::file_size(text), '\0');
    std::fstream file(text, std::ios::binary | std::ios::in | std::ios::out);
    file.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    ASSERT_TRUE(file.flush());
  }
  keys(program, {" ", "\r", "\033"});
  ASSERT_TRUE(program.wait_for("作業ファイル VANTRO1.$$$ の文字が、読み込んだときと違っています。"))
      << program.screen_text();
  keys(program, {" "});
  const std::optional<test::ProgramEnd> end = program.wait_end();
  ASSERT_TRUE(end) << program.screen_text();
  EXPECT_EQ(end->status, 1);
  EXPECT_NE(flat(program.screen_text()).find("[ VANTRO.HST ] は元のままです。"), std::string::npos)
      << program.screen_text();
  EXPECT_EQ(read_file(folder.dir / "VANTRO.HST"), demo);
}

}  // namespace
}  // namespace vantro
