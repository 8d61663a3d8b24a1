#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/program_exit.h"
#include "tests/apps/program_screens.h"
#include "tests/apps/pty_program.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

using test::kTitleMark;
using test::PtyProgram;

struct Binary {
  const char* name;
  const char* path;
};

constexpr Binary kBinaries[] = {{"vantro", VANTRO_BINARY}, {"vantro-palm", VANTRO_PALM_BINARY}};

TEST(Terminal, TitleScreenAppearsAndEscEndsWithTheTerminalAsItWas) {
  for (const Binary& binary : kBinaries) {
    test::TempDir dir;
    PtyProgram program(binary.path, dir.path());
    ASSERT_TRUE(program.wait_for(kTitleMark)) << binary.name << "\n" << program.screen_text();
    EXPECT_TRUE(program.raw_mode()) << binary.name;
    // Each frame is one synchronized update; this terminal, like any that does not know the
    // mode, ignores the two sequences and shows the frame as it is.
    EXPECT_NE(program.output().find("\033[?2026h"), std::string::npos) << binary.name;
    EXPECT_EQ(program.screen_text().find("?2026"), std::string::npos) << binary.name;
    program.type("\033");
    const std::optional<test::ProgramEnd> end = program.wait_end();
    ASSERT_TRUE(end) << binary.name << " did not end on ESC";
    EXPECT_EQ(end->status, 0) << binary.name;
    EXPECT_TRUE(program.modes_restored()) << binary.name;
    EXPECT_TRUE(program.output().ends_with("\033[?25h\033[?1049l")) << binary.name;
  }
}

TEST(Terminal, EndingSignalsRestoreTheTerminalAndEndWith128PlusTheSignal) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    test::TempDir dir;
    PtyProgram program(VANTRO_BINARY, dir.path());
    ASSERT_TRUE(program.wait_for(kTitleMark));
    ::kill(program.pid(), signal);
    const std::optional<test::ProgramEnd> end = program.wait_end();
    ASSERT_TRUE(end) << signal;
    EXPECT_EQ(end->status, 128 + signal);
    EXPECT_TRUE(program.modes_restored()) << signal;
    EXPECT_NE(program.output().find("\033[?1049l"), std::string::npos) << signal;
  }
}

TEST(Terminal, CrashRestoresTheTerminalAndKeepsItsSignal) {
  for (const int signal : {SIGSEGV, SIGABRT}) {
    test::TempDir dir;
    PtyProgram program(VANTRO_BINARY, dir.path());
    ASSERT_TRUE(program.wait_for(kTitleMark));
    ::kill(program.pid(), signal);
    const std::optional<test::ProgramEnd> end = program.wait_end();
    ASSERT_TRUE(end) << signal;
    EXPECT_EQ(end->signal, signal);
    EXPECT_TRUE(program.modes_restored()) << signal;
  }
}

TEST(Terminal, CtrlCIsAByteNotASignal) {
  test::TempDir dir;
  PtyProgram program(VANTRO_BINARY, dir.path());
  ASSERT_TRUE(program.wait_for(kTitleMark));
  program.type("\x03");
  const std::optional<test::ProgramEnd> end = program.wait_end();
  ASSERT_TRUE(end);
  // The break of the key prompt ends the program itself, with the terminal restored.
  EXPECT_EQ(end->status, kBreakExitStatus);
  EXPECT_TRUE(program.modes_restored());
}

// A stop hands the terminal back to the shell and a continue takes it again. The program runs
// here in a process group of its own session, where the kernel drops the stop itself: the
// terminal must then be taken back at once.
// Regression: SIGTTIN and SIGTTOU stopped the program with the terminal raw and the alternate
// screen on; every stop now gives the terminal back first, as SIGTSTP always did.
TEST(Terminal, StopAndContinueGiveTheTerminalBackAndTakeItAgain) {
  for (const int stop : {SIGTSTP, SIGTTIN, SIGTTOU}) {
    test::TempDir dir;
    PtyProgram program(VANTRO_BINARY, dir.path());
    ASSERT_TRUE(program.wait_for(kTitleMark)) << stop;
    std::size_t before = program.output().size();
    // Raw again, on the alternate screen, and the screen drawn whole since `before`.
    const auto taken_back = [&] {
      return program.raw_mode() &&
             program.output().find("\033[?1049h", before) != std::string::npos &&
             program.output().find("\033[2J", before) != std::string::npos;
    };
    ::kill(program.pid(), stop);
    bool stopped = false;
    ASSERT_TRUE(program.pump_until([&] { return (stopped = program.stopped()) || taken_back(); }))
        << stop;
    EXPECT_NE(program.output().find("\033[?1049l", before), std::string::npos) << stop;
    if (stopped) {
      EXPECT_TRUE(program.modes_restored()) << stop;
      ::kill(program.pid(), SIGCONT);
    }
    for (const int signal : {0, SIGCONT}) {
      if (signal != 0) ::kill(program.pid(), signal);
      EXPECT_TRUE(program.pump_until(taken_back)) << stop << " " << signal;
      EXPECT_TRUE(program.wait_for(kTitleMark)) << stop;
      before = program.output().size();
    }
    program.type("\033");
    const std::optional<test::ProgramEnd> end = program.wait_end();
    ASSERT_TRUE(end) << stop;
    EXPECT_EQ(end->status, 0) << stop;
    EXPECT_TRUE(program.modes_restored()) << stop;
  }
}

TEST(Terminal, SmallTerminalShowsTheNeededSizeUntilItIsResized) {
  test::TempDir dir;
  PtyProgram program(VANTRO_BINARY, dir.path(), 24, 80);
  ASSERT_TRUE(program.wait_for("Needs 80x25")) << program.screen_text();
  EXPECT_NE(program.output().find("\033[8;25;80t"), std::string::npos);
  program.resize(25, 80);
  ASSERT_TRUE(program.wait_for(kTitleMark)) << program.screen_text();
  program.type("\033");
  ASSERT_TRUE(program.wait_end());
}

// A screen with no clock of its own waits for a key alone: the program sleeps with no timeout
// in the drill that flips by key, before the answer and after it.
TEST(Terminal, TheDrillFlippingByKeySleepsUntilAKey) {
  test::TempDir dir;
  test::deck_folder(dir, "M[]T[]L[]D[][a][b][apple]\r\nM[]T[]L[]D[][c][d][dog]\r\n");
  PtyProgram program(VANTRO_BINARY, dir.path());
  ASSERT_TRUE(test::to_main_menu(program, "\r") && test::to_drill(program))
      << program.screen_text();
  EXPECT_TRUE(program.wait_for_key_wait()) << "the question";
  program.type("x");
  ASSERT_TRUE(program.wait_for("apple"));
  EXPECT_TRUE(program.wait_for_key_wait()) << "the answer";
}

TEST(Terminal, WithoutATerminalTheProgramSaysSoAndFails) {
  test::TempDir dir;
  for (const Binary& binary : kBinaries) {
    const std::string command =
        std::string(binary.path) + " </dev/null >/dev/null 2>" + (dir / "stderr").string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << binary.name;
    EXPECT_NE(test::read_file(dir / "stderr").find("needs a terminal"), std::string::npos);
  }
}

}  // namespace
}  // namespace vantro
