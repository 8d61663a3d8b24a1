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

namespace vantro::test {
namespace {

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

// The demo deck, written into `folder` as its deck 0.
std::string demo_deck_in(const Folder& folder) {
  const std::string demo = read_file(kDemo / "VANTRO.HST");
  write_file(folder.dir / "VANTRO.HST", demo);
  return demo;
}

// The desktop edition with the demo deck loaded, its work files on a drive E of its own.
struct LoadedDeck {
  LoadedDeck() : program(VANTRO_BINARY, folder.dir.path(), on_drive_e(drive)) {}
  Folder folder;
  const std::string demo = demo_deck_in(folder);
  const TempDir drive;
  PtyProgram program;
};

int shell_status(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OneWriterInATerminal, ASecondCopyOnALoadedDeckIsSentBackToTheCatalogue) {
  LoadedDeck loaded;
  PtyProgram& first = loaded.program;
  const Folder& folder = loaded.folder;
  ASSERT_TRUE(load_deck(first)) << first.screen_text();
  const TempDir drive_b;

  // The other edition, with work files of its own: the deck is the same.
  PtyProgram second(VANTRO_PALM_BINARY, folder.dir.path(), on_drive_e(drive_b));
  ASSERT_TRUE(start(second, "e")) << second.screen_text();
  keys(second, {"0"});
  ASSERT_TRUE(second.wait_for("データファイル VANTRO.HST は、もう一つのプログラムが使用中です。"))
      << second.screen_text();
  keys(second, {" "});
  ASSERT_TRUE(second.wait_for(kCatalogue)) << second.screen_text();
  keys(second, {"\033"});
  expect_end(second, 0);
  EXPECT_TRUE(std::filesystem::is_empty(drive_b.path()));

  ASSERT_TRUE(grade_first_card_four(first) && leave_from_the_second_card(first))
      << first.screen_text();
  expect_end(first, 0);
  expect_one_card_graded_four(read_file(folder.dir / "VANTRO.HST"), loaded.demo);
}

// Regression: a deck written behind a loaded copy (an editor, a program that takes no lock)
// was written over by the copy's save, without a word.
TEST(OneWriterInATerminal, ADeckWrittenBehindALoadedCopyIsKeptAndTheSessionSavedBeside) {
  LoadedDeck loaded;
  PtyProgram& program = loaded.program;
  const Folder& folder = loaded.folder;
  const std::string& demo = loaded.demo;
  ASSERT_TRUE(load_deck(program)) << program.screen_text();
  ASSERT_TRUE(grade_first_card_four(program)) << program.screen_text();

  const std::string edited = "M[2]T[  1]L[1]D[ 8000][][りんご][apple]\r\n" + demo;
  write_file(folder.dir / "VANTRO.HST", edited);
  ASSERT_TRUE(leave_from_the_second_card(program)) << program.screen_text();
  ASSERT_TRUE(program.wait_for("VANTRO.HST は、読み込んだ後で書き換えられています。"))
      << program.screen_text();
  ASSERT_TRUE(program.wait_for("保存したファイル: VANTRO.HST.")) << program.screen_text();
  keys(program, {" "});
  expect_end(program, 0);

  EXPECT_EQ(read_file(folder.dir / "VANTRO.HST"), edited);
  std::vector<std::filesystem::path> beside;
  for (const auto& entry : std::filesystem::directory_iterator(folder.dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("VANTRO.HST.") && !name.ends_with(".log")) beside.push_back(entry.path());
  }
  ASSERT_EQ(beside.size(), 1U);
  // The session's answer went with it, into a log of its own, and the deck's log says so.
  const std::string beside_log = read_file(beside[0].string() + ".log");
  EXPECT_NE(beside_log.find("\nanswer\t"), std::string::npos) << beside_log;
  EXPECT_NE(beside_log.find("\nsaved\t"), std::string::npos) << beside_log;
  EXPECT_NE(read_file(folder.dir / "VANTRO.HST.log").find("\nelsewhere\t"), std::string::npos);
  expect_one_card_graded_four(read_file(beside[0]), demo);
  // The user reads the name the deck went to, and the deck tool reads the deck.
  EXPECT_EQ(shell_status("'" VANTRO_DECK_BINARY "' check '" + beside[0].string() + "' >/dev/null"),
            0);
}

// Regression: the deck tool wrote a new deck over one a drill had loaded, and the drill's save
// then put the old cards back.
TEST(OneWriterInATerminal, TheDeckToolWritesNoDeckADrillHasLoadedAndStillReadsIt) {
  LoadedDeck loaded;
  PtyProgram& program = loaded.program;
  const Folder& folder = loaded.folder;
  const std::string& demo = loaded.demo;
  ASSERT_TRUE(load_deck(program)) << program.screen_text();
  write_file(folder.dir / "new.tsv", "apple\tりんご\nbear\tくま\n");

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

  ASSERT_TRUE(grade_first_card_four(program) && leave_from_the_second_card(program))
      << program.screen_text();
  expect_end(program, 0);
  expect_one_card_graded_four(read_file(folder.dir / "VANTRO.HST"), demo);
  // Free again once the drill has saved it.
  EXPECT_EQ(shell_status(tool + "import '" + (folder.dir / "new.tsv").string() + "' -o '" + deck +
                         "' --force >/dev/null 2>&1"),
            0);
}

// Regression: a text work file zeroed in place (its size unchanged) was saved as a deck of
// empty cards.
TEST(OneWriterInATerminal, AZeroedTextWorkFileIsRefusedAtTheSave) {
  LoadedDeck loaded;
  PtyProgram& program = loaded.program;
  const Folder& folder = loaded.folder;
  const std::string& demo = loaded.demo;
  ASSERT_TRUE(load_deck(program)) << program.screen_text();
  {
    const std::filesystem::path text = loaded.drive / "VANTRO1.$$$";
    const std::string zeros(std::filesystem::file_size(text), '\0');
    std::fstream file(text, std::ios::binary | std::ios::in | std::ios::out);
    file.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    ASSERT_TRUE(file.flush());
  }
  keys(program, {" ", "\r", "\033"});
  ASSERT_TRUE(program.wait_for("作業ファイル VANTRO1.$$$ の文字が、読み込んだときと違っています。"))
      << program.screen_text();
  keys(program, {" "});
  expect_end(program, 1);
  EXPECT_NE(flat(program.screen_text()).find("[ VANTRO.HST ] は元のままです。"), std::string::npos)
      << program.screen_text();
  EXPECT_EQ(read_file(folder.dir / "VANTRO.HST"), demo);
}

}  // namespace
}  // namespace vantro::test
