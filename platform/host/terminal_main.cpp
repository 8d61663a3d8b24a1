#include "platform/host/terminal_main.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "platform/host/host_machine.h"

namespace vantro {
namespace {

constexpr int kFailureStatus = 1;

void report(std::string_view program_name, const std::string& message) {
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program_name.size()), program_name.data(),
               message.c_str());
}

}  // namespace

int run_on_terminal(std::string_view program_name, const std::function<int(Machine&)>& program) {
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
    report(program_name, "needs a terminal: run it with standard input and output on a terminal");
    return kFailureStatus;
  }
  std::optional<std::string> failure;
  int status = kFailureStatus;
  try {
    HostMachine machine;
    status = program(machine);
  } catch (const std::exception& error) {
    // The machine, and with it the terminal session, is gone by now.
    failure = error.what();
  } catch (...) {
    failure = "unexpected error";
  }
  if (failure) {
    report(program_name, *failure);
    return kFailureStatus;
  }
  return status;
}

}  // namespace vantro
