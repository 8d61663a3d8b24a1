#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <iostream>

#include "deck_tool/command/command_line.h"
#include "platform/file_system.h"
#include "platform/temporary_on_signal.h"

int main(int argc, char** argv) {
  // Review times are Japan time unless the user names another zone, as in the drill programs.
  if (std::getenv("TZ") == nullptr) ::setenv("TZ", "JST-9", 1);
  ::tzset();
  // A file half written when the user stops the tool goes with it.
  vantro::remove_temporary_on_signals();
  vantro::PosixFileSystem files;
  const vantro::deck::ToolEnvironment env{
      files,
      static_cast<std::int64_t>(std::time(nullptr)),
      ::isatty(STDOUT_FILENO) == 1,
      std::getenv("TERM"),
      std::getenv("COLORTERM"),
      std::getenv("NO_COLOR"),
      &std::cin,
  };
  return vantro::deck::run_deck_tool(argc, argv, std::cout, std::cerr, env);
}
