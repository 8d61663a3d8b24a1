#include "platform/temporary_on_signal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/scenario.h"

namespace vantro {
namespace {

using test::TempDir;
using test::write_file;

struct Ending {
  bool by_signal = false;
  int signal = 0;
};

// A child process that holds (or has released) `temporary` when `signal` reaches it.
Ending child_stopped_by(int signal, const std::filesystem::path& temporary, bool released,
                        bool ignored_from_the_start = false) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (ignored_from_the_start) ::signal(signal, SIG_IGN);
    remove_temporary_on_signals();
    hold_temporary(temporary);
    if (released) release_temporary();
    ::raise(signal);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {WIFSIGNALED(status), WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

TEST(TemporaryOnSignal, TheSignalsThatEndTheToolTakeItsTemporaryWithIt) {
  TempDir dir;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const std::filesystem::path held = dir / "deck.hst.tmp1-1";
    write_file(held, "half");
    const Ending ending = child_stopped_by(signal, held, false);
    EXPECT_TRUE(ending.by_signal) << signal;
    EXPECT_EQ(ending.signal, signal);
    EXPECT_FALSE(std::filesystem::exists(held)) << signal;

    // Renamed into place: the name is no temporary any more, whatever has it now.
    write_file(held, "a new file of that name");
    EXPECT_EQ(child_stopped_by(signal, held, true).signal, signal);
    EXPECT_TRUE(std::filesystem::exists(held)) << signal;
  }
}

TEST(TemporaryOnSignal, ASignalIgnoredFromTheStartStaysIgnored) {
  TempDir dir;
  const std::filesystem::path held = dir / "deck.hst.tmp1-1";
  write_file(held, "half");
  EXPECT_FALSE(child_stopped_by(SIGHUP, held, false, true).by_signal);
  EXPECT_TRUE(std::filesystem::exists(held));
}

}  // namespace
}  // namespace vantro
