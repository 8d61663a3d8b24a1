#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/cp932.h"
#include "platform/host/terminal/parting_message.h"
#include "platform/host/terminal_main.h"

namespace vantro {
namespace {

std::string cp932(std::string_view utf8) { return utf8_to_cp932(utf8).value(); }

TEST(HostPartingMessage, BecomesUtf8ThatCannotDriveTheTerminal) {
  struct Case {
    std::string message;  // CP932
    std::string text;     // UTF-8 for stderr
  };
  const Case cases[] = {
      {"", ""},
      {"\n\n", ""},
      {"saved", "saved\n"},
      {"saved\n\n", "saved\n"},
      {"\none\ntwo", "\none\ntwo\n"},
      {cp932("保存できませんでした。"), "保存できませんでした。\n"},
      {"\xB1\xB2", "ｱｲ\n"},  // half-width katakana
      // Controls go, escape sequences with them: only their harmless text is left.
      {"\033[2J\033]0;title\a\r\t\x7F\x01 end", "[2J]0;title end\n"},
      // A lone lead byte keeps the line feed after it; what does not decode is a "?".
      {"\x82\nnext", "?\nnext\n"},
      {"\x85\x40|\x80|\xA0|\xFD|\xFF", "?|?|?|?|?\n"},
      {std::string("nul\0byte", 8), "nulbyte\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parting_text(c.message), c.text) << testing::PrintToString(c.message);
  }
}

// The whole of `run_on_terminal` in a child on a pseudo-terminal: what the user's terminal
// receives, and the status the child ends with.
struct ChildRun {
  std::string output;
  int status = -1;
};

ChildRun run_in_child(const std::function<int(Machine&)>& program) {
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) std::abort();
  const pid_t child = ::fork();
  if (child == 0) {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(slave, fd);
    ::_exit(run_on_terminal("prog", HostOptions{}, program));
  }
  // With the child's the only slave side left, the master reads everything it wrote and then
  // its end, however late the last bytes come through.
  ::close(slave);
  ChildRun run;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(master);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  std::erase(run.output, '\r');  // the restored terminal turns each line feed into CR LF
  return run;
}

// What the terminal received after it was given back.
std::string after_leaving(const std::string& output) {
  constexpr std::string_view kLeave = "\033[?1049l";
  const std::size_t leave = output.rfind(kLeave);
  if (leave == std::string::npos) return "(never left)";
  return output.substr(leave + kLeave.size());
}

TEST(HostPartingMessage, IsShownAfterTheTerminalIsGivenBackOnEveryWayOut) {
  const std::string message = cp932("履歴ファイルを保存できません。\n");
  struct Case {
    const char* name;
    std::function<int(Machine&)> program;
    int status;
    std::string after;
  };
  const Case cases[] = {
      {"return",
       [&](Machine& machine) {
         machine.set_parting_message("replaced");
         machine.set_parting_message(message);
         return 3;
       },
       3, "履歴ファイルを保存できません。\n"},
      {"ending signal",
       [&](Machine& machine) -> int {
         machine.set_parting_message(message);
         throw EndingSignal{SIGTERM};
       },
       128 + SIGTERM, "履歴ファイルを保存できません。\n"},
      {"failure",
       [&](Machine& machine) -> int {
         machine.set_parting_message(message);
         throw std::runtime_error("broken");
       },
       1, "履歴ファイルを保存できません。\nprog: broken\n"},
      {"no message", [](Machine&) { return 0; }, 0, ""},
      {"hangup without a message", [](Machine&) -> int { throw EndingSignal{SIGHUP}; },
       128 + SIGHUP, ""},
  };
  for (const Case& c : cases) {
    const ChildRun run = run_in_child(c.program);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(after_leaving(run.output), c.after) << c.name;
  }
}

}  // namespace
}  // namespace vantro
