// The built program in a terminal, where the user's deck is at stake: a work drive too small or
// filling up (a RAM disk of its own, mounted in a private namespace), a second copy, files that
// are no files, a work file that cannot be made, a hangup.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/apps/pty_program.h"
#include "tests/apps/terminal_user.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

using test::expect_end;
using test::expect_one_card_graded_four;
using test::flat;
using test::Folder;
using test::grade_first_card_four;
using test::kCatalogue;
using test::kDemo;
using test::keys;
using test::kMainMenu;
using test::leave_from_the_second_card;
using test::PtyProgram;
using test::read_file;
using test::start;
using test::TempDir;
using test::write_file;

constexpr int kCannotMount = 77;

// A script that runs the program with drive A on a RAM disk of `kilobytes`, visible only to the
// program.
std::string small_drive_program(const Folder& folder, int kilobytes) {
  const std::filesystem::path ram = folder.dir / "ram";
  std::filesystem::create_directory(ram);
  const std::string inner = "mount -t tmpfs -o size=" + std::to_string(kilobytes) + "k tmpfs '" +
                            ram.string() + "' 2>/dev/null || exit " + std::to_string(kCannotMount) +
                            "\n" + "VANTRO_DRIVE_A='" + ram.string() + "' exec '" + VANTRO_BINARY +
                            "'\n";
  const std::filesystem::path script = folder.dir / "run.sh";
  write_file(script,
             "#!/bin/sh\nexec unshare -rm sh -c \"$(cat <<'INNER'\n" + inner + "INNER\n)\"\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return script.string();
}

// Fills the RAM disk of the program `pid` runs with, from inside its namespaces; true when the
// disk is full and the filler holds what fitted.
bool fill_drive(pid_t pid, const Folder& folder) {
  const std::string filler = (folder.dir / "ram" / "filler").string();
  const std::string command = "nsenter -t " + std::to_string(pid) +
                              " -U -m --preserve-credentials sh -c \"cat /dev/zero > '" + filler +
                              "' 2>/dev/null; test -s '" + filler + "'\"";
  return std::system(command.c_str()) == 0;
}

// Whether this machine lets an unprivileged user mount a RAM disk in a namespace of its own.
bool private_mounts_work() {
  const TempDir dir;
  const std::string command = "unshare -rm sh -c 'mount -t tmpfs -o size=64k tmpfs \"" +
                              dir.path().string() + "\"' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

TEST(DataSafetyInATerminal, ADeckTooLargeForTheWorkDriveIsRefusedAndTheFileStays) {
  Folder folder;
  std::string deck;
  for (int i = 0; i < 5000; ++i) {
    deck += "M[2]T[  1]L[1]D[ 8000][item " + std::to_string(i) + "][meaning][word]\r\n";
  }
  write_file(folder.dir / "VANTRO.HST", deck);
  if (!private_mounts_work()) GTEST_SKIP() << "this machine allows no private mount";
  PtyProgram program(small_drive_program(folder, 200), folder.dir.path());
  ASSERT_TRUE(start(program, "a")) << program.screen_text();
  keys(program, {"0"});
  ASSERT_TRUE(program.wait_for("の領域を確保できませんでした。")) << program.screen_text();
  EXPECT_TRUE(program.wait_for("ドライブ A に 699 Ｋバイトの空き領域が必要です。"))
      << program.screen_text();
  keys(program, {" "});
  ASSERT_TRUE(program.wait_for(kCatalogue)) << program.screen_text();
  keys(program, {"\033"});
  const std::optional<test::ProgramEnd> end = program.wait_end();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, 0);
  EXPECT_EQ(read_file(folder.dir / "VANTRO.HST"), deck);
}

TEST(DataSafetyInATerminal, AWorkDriveThatFillsAfterTheLoadLosesNothing) {
  Folder folder;
  const std::string demo = read_file(kDemo / "VANTRO.HST");
  write_file(folder.dir / "VANTRO.HST", demo);
  if (!private_mounts_work()) GTEST_SKIP() << "this machine allows no private mount";
  PtyProgram program(small_drive_program(folder, 200), folder.dir.path());
  ASSERT_TRUE(start(program, "a")) << program.screen_text();
  keys(program, {"0"});
  ASSERT_TRUE(program.wait_for(kMainMenu)) << program.screen_text();

  ASSERT_TRUE(fill_drive(program.pid(), folder));

  // A sort, then the first card graded 4 in the drill, then out through the sub menu.
  keys(program, {"3"});
  ASSERT_TRUE(program.wait_for(kMainMenu));
  ASSERT_TRUE(grade_first_card_four(program)) << program.screen_text();
  ASSERT_TRUE(leave_from_the_second_card(program)) << program.screen_text();
  expect_end(program, 0);
  expect_one_card_graded_four(read_file(folder.dir / "VANTRO.HST"), demo);
}

TEST(DataSafetyInATerminal, FilesThatAreNoFilesNeitherHangNorGrowTheProgram) {
  for (const char* name : {"VANTRO.SYS", "VANTRO.LST", "VANTRO.HST"}) {
    for (const bool fifo : {true, false}) {
      Folder folder;
      std::filesystem::remove(folder.dir / name);
      if (fifo) {
        ASSERT_EQ(::mkfifo((folder.dir / name).c_str(), 0600), 0);
      } else {
        std::filesystem::create_symlink("/dev/zero", folder.dir / name);
      }
      const std::string what = std::string(name) + (fifo ? " as a FIFO" : " as /dev/zero");
      PtyProgram program(VANTRO_BINARY, folder.dir.path());
      ASSERT_TRUE(program.wait_for("ルミナレクサス")) << what;
      // Without a readable system file the machine is the PC-98 of a first start, which asks
      // for the mouse first.
      keys(program, {"\r"});
      if (std::string_view(name) == "VANTRO.SYS") {
        ASSERT_TRUE(program.wait_for("マウス")) << what << "\n" << program.screen_text();
        keys(program, {"\r"});
        ASSERT_TRUE(program.wait_for("作業用ファイルのドライブ")) << what;
        keys(program, {"\033"});
      } else {
        keys(program, {"\r", "\r"});
        ASSERT_TRUE(program.wait_for(kCatalogue)) << what << "\n" << program.screen_text();
        if (std::string_view(name) == "VANTRO.HST") {
          // The history file that is no file loads nothing, says why, and the catalogue comes
          // back.
          keys(program, {"0"});
          ASSERT_TRUE(program.wait_for("通常のファイルではありません")) << what << "\n"
                                                                        << program.screen_text();
          keys(program, {" "});
          ASSERT_TRUE(program.wait_for(kCatalogue)) << what << "\n" << program.screen_text();
        }
        keys(program, {"\033"});
      }
      const std::optional<test::ProgramEnd> end = program.wait_end();
      ASSERT_TRUE(end) << what;
      EXPECT_EQ(end->status, 0) << what;
      EXPECT_TRUE(program.modes_restored()) << what;
    }
  }
}

TEST(DataSafetyInATerminal, AWorkFileThatCannotBeMadeIsNamedOnTheRestoredTerminal) {
  Folder folder;
  write_file(folder.dir / "VANTRO.HST", read_file(kDemo / "VANTRO.HST"));
  // A folder with something in it cannot be taken away from its name.
  std::filesystem::create_directories(folder.dir / "VANTRO1.$$$" / "kept");
  PtyProgram program(VANTRO_BINARY, folder.dir.path());
  ASSERT_TRUE(start(program)) << program.screen_text();
  keys(program, {"0"});
  const std::optional<test::ProgramEnd> end = program.wait_end();
  ASSERT_TRUE(end) << program.screen_text();
  EXPECT_EQ(end->status, 1);
  EXPECT_TRUE(program.modes_restored());
  // The message is on the shell's screen, after the program's own has gone.
  const std::string shown = flat(program.screen_text());
  EXPECT_NE(shown.find("指定したディレクトリ にファイル  " + (folder.dir / "VANTRO1.$$$").string() +
                       "  が存在しないか、オープン できません"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("理由: 同じ名前のファイルかディレクトリが既にあります"), std::string::npos)
      << shown;
  EXPECT_TRUE(std::filesystem::exists(folder.dir / "VANTRO1.$$$" / "kept"));
}

TEST(DataSafetyInATerminal, ASecondCopyOnTheSameWorkFilesSaysSoAndEnds) {
  Folder folder;
  const std::string demo = read_file(kDemo / "VANTRO.HST");
  write_file(folder.dir / "VANTRO.HST", demo);
  PtyProgram first(VANTRO_BINARY, folder.dir.path());
  ASSERT_TRUE(start(first));
  keys(first, {"0"});
  ASSERT_TRUE(first.wait_for(kMainMenu));

  PtyProgram second(VANTRO_BINARY, folder.dir.path());
  ASSERT_TRUE(second.wait_for("ルミナレクサス"));
  keys(second, {"\r", "\r"});
  const std::optional<test::ProgramEnd> end = second.wait_end();
  ASSERT_TRUE(end) << second.screen_text();
  EXPECT_EQ(end->status, 1);
  EXPECT_NE(flat(second.screen_text()).find("同時に起動されたもう一つのプログラムが使用中です"),
            std::string::npos)
      << second.screen_text();

  // The first copy goes on and saves its deck as if nothing had happened.
  keys(first, {" ", "\r", "\033"});
  const std::optional<test::ProgramEnd> first_end = first.wait_end();
  ASSERT_TRUE(first_end);
  EXPECT_EQ(first_end->status, 0);
  EXPECT_EQ(read_file(folder.dir / "VANTRO.HST"), demo);
}

TEST(DataSafetyInATerminal, AHangupSavesTheDeckAsLeavingDoes) {
  for (const int signal : {SIGHUP, SIGTERM}) {
    Folder folder;
    const std::string demo = read_file(kDemo / "VANTRO.HST");
    write_file(folder.dir / "VANTRO.HST", demo);
    PtyProgram program(VANTRO_BINARY, folder.dir.path());
    ASSERT_TRUE(start(program));
    keys(program, {"0"});
    ASSERT_TRUE(program.wait_for(kMainMenu));
    // The deck shuffled and its first card graded 4: the save must undo the one and keep the
    // other.
    keys(program, {"0"});
    ASSERT_TRUE(program.wait_for(kMainMenu));
    ASSERT_TRUE(grade_first_card_four(program)) << program.screen_text();
    // The signal comes while the drill waits for the next card's key.
    ASSERT_TRUE(program.wait_idle());
    ::kill(program.pid(), signal);
    const std::optional<test::ProgramEnd> end = program.wait_end();
    ASSERT_TRUE(end) << signal;
    EXPECT_EQ(end->status, 128 + signal);
    EXPECT_TRUE(program.modes_restored());
    // Registration order, and the graded card's new history.
    SCOPED_TRACE("signal " + std::to_string(signal));
    expect_one_card_graded_four(read_file(folder.dir / "VANTRO.HST"), demo);
    EXPECT_FALSE(std::filesystem::exists(folder.dir / "VANTRO2.$$$")) << signal;
  }
}

}  // namespace
}  // namespace vantro
