#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/host/terminal/terminal_session.h"

namespace vantro {
namespace {

// Regression: an unhandled exception had the runtime print its report while the alternate
// screen was still up; the abort then switched the screen back and the report was lost.
TEST(HostTerminalSession, UnhandledErrorIsReportedAfterTheTerminalIsPutBack) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    ::dup2(slave, STDERR_FILENO);
    TerminalSession session(slave, slave);
    try {
      throw std::runtime_error("the report");
    } catch (...) {
      std::terminate();
    }
  }
  // With the child's the only slave side left, the master reads everything it wrote and then
  // its end, however late the last bytes come through.
  ::close(slave);
  std::string output;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(master);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  const std::size_t leave = output.find("\033[?1049l");
  const std::size_t report = output.find("the report");
  ASSERT_NE(leave, std::string::npos) << output;
  ASSERT_NE(report, std::string::npos) << output;
  EXPECT_LT(leave, report) << output;
}

// The disposition of `signal` as a number: 0 default, 1 ignored, 2 a handler.
int disposition(int signal) {
  struct sigaction action {};
  ::sigaction(signal, nullptr, &action);
  if (action.sa_handler == SIG_DFL) return 0;
  return action.sa_handler == SIG_IGN ? 1 : 2;
}

// A signal its parent ignored stays ignored (nohup, a shell's background job), another gets
// the handler that puts the terminal back, no signal stays held back from setting them, and
// each is as it was once the session ends. Run in a child, whose signals are its own.
TEST(HostTerminalSession, SignalsFoundIgnoredStayIgnoredAndAllArePutBack) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int real_time = SIGRTMIN + 1;
    std::signal(SIGUSR1, SIG_IGN);
    std::signal(real_time, SIG_IGN);
    std::signal(SIGUSR2, SIG_DFL);
    sigset_t before;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &before);
    int failures = 0;
    {
      TerminalSession session(slave, slave);
      failures += disposition(SIGUSR1) != 1;
      failures += disposition(real_time) != 1;
      failures += disposition(SIGUSR2) != 2;
      failures += disposition(SIGRTMAX) != 2;
      sigset_t during;
      ::pthread_sigmask(SIG_SETMASK, nullptr, &during);
      for (int signal = 1; signal < NSIG; ++signal) {
        failures += sigismember(&during, signal) != sigismember(&before, signal);
      }
    }
    failures += disposition(SIGUSR1) != 1;
    failures += disposition(real_time) != 1;
    failures += disposition(SIGUSR2) != 0;
    failures += disposition(SIGRTMAX) != 0;
    ::_exit(failures);
  }
  ::close(slave);
  char buffer[4096];
  while (::read(master, buffer, sizeof buffer) > 0) {
  }
  ::close(master);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "dispositions or masks found wrong";
}

}  // namespace
}  // namespace vantro
