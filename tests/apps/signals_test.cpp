#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "tests/apps/pty_program.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

using test::PtyOptions;
using test::PtyProgram;

constexpr char kTitleMark[] = "ルミナレクサス";
constexpr char kLeaveAlternateScreen[] = "\033[?1049l";

// The terminal vanishing ends the program as a hangup does, whether or not the kernel also
// sends SIGHUP (it does only to the terminal's controlling process).
TEST(Signals, TerminalThatGoesAwayEndsTheProgramAsAHangup) {
  for (const bool controlling : {true, false}) {
    test::TempDir dir;
    PtyOptions options;
    options.controlling_terminal = controlling;
    PtyProgram program(VANTRO_BINARY, dir.path(), options);
    ASSERT_TRUE(program.wait_for(kTitleMark)) << controlling;
    program.hang_up();
    const std::optional<test::ProgramEnd> end = program.wait_end();
    ASSERT_TRUE(end) << "still running after its terminal went away, controlling " << controlling;
    EXPECT_EQ(end->status, 128 + SIGHUP) << controlling;
  }
}

// Every other signal whose default action ends the process gives the terminal back first.
TEST(Signals, OtherEndingSignalsRestoreTheTerminalAndKeepTheirOwnAction) {
  const int signals[] = {SIGUSR1, SIGUSR2, SIGALRM,   SIGPIPE,  SIGXCPU,      SIGVTALRM, SIGPROF,
                         SIGIO,   SIGPWR,  SIGSTKFLT, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX};
  for (const int signal : signals) {
    test::TempDir dir;
    PtyProgram program(VANTRO_BINARY, dir.path());
    ASSERT_TRUE(program.wait_for(kTitleMark)) << signal;
    EXPECT_TRUE(program.raw_mode()) << signal;
    ::kill(program.pid(), signal);
    const std::optional<test::ProgramEnd> end = program.wait_end();
    ASSERT_TRUE(end) << signal;
    EXPECT_EQ(end->signal, signal) << "status " << end->status.value_or(-1);
    EXPECT_TRUE(program.modes_restored()) << signal;
    EXPECT_NE(program.output().find(kLeaveAlternateScreen), std::string::npos) << signal;
  }
}

TEST(Signals, ASignalIgnoredWhenTheProgramStartsStaysIgnored) {
  test::TempDir dir;
  PtyOptions options;
  options.ignored_signals = {SIGUSR1};
  PtyProgram program(VANTRO_BINARY, dir.path(), options);
  ASSERT_TRUE(program.wait_for(kTitleMark));
  ::kill(program.pid(), SIGUSR1);
  program.type(" ");  // the machine selection shows only if the program lived on
  ASSERT_TRUE(program.wait_for("ESC )  選択を中止して終了します")) << program.screen_text();
  program.type("\033");
  const std::optional<test::ProgramEnd> end = program.wait_end();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, 0);
  EXPECT_TRUE(program.modes_restored());
}

// Regression: a write past `ulimit -f` raised SIGXFSZ, which ended the program with the
// terminal left raw. The write now fails and the program goes on.
TEST(Signals, AWritePastTheFileSizeLimitFailsAndTheProgramGoesOn) {
  test::TempDir dir;
  PtyOptions options;
  options.file_size_limit = 0;
  PtyProgram program(VANTRO_BINARY, dir.path(), options);
  ASSERT_TRUE(program.wait_for(kTitleMark));
  // The machine selection writes the system file.
  program.type(" ");
  ASSERT_TRUE(program.wait_for("ESC )  選択を中止して終了します")) << program.screen_text();
  program.type("3");
  ASSERT_TRUE(program.wait_for("作業用ファイルのドライブ")) << program.screen_text();
  EXPECT_TRUE(program.raw_mode());
  const std::filesystem::path system_file = dir / "VANTRO.SYS";
  EXPECT_FALSE(std::filesystem::exists(system_file) && std::filesystem::file_size(system_file) > 0);
  program.type("\033");
  const std::optional<test::ProgramEnd> end = program.wait_end();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, 0) << "signal " << end->signal.value_or(0);
  EXPECT_TRUE(program.modes_restored());
}

}  // namespace
}  // namespace vantro
