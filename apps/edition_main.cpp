#include "apps/edition_main.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "console/program_exit.h"
#include "platform/host/terminal_main.h"
#include "program/command_line.h"
#include "program/entry.h"
#include "run/edition.h"

namespace vantro {

int edition_main(const Edition& edition, int argc, char** argv) {
  if (const std::optional<int> status =
          handle_command_line(edition, argc, argv, std::cout, std::cerr)) {
    return *status;
  }
  return run_on_terminal(edition.program_name, [&edition](Machine& machine) {
    try {
      return run_program(machine, edition, std::filesystem::current_path());
    } catch (const ProgramExit& exit) {
      return exit.status;
    }
  });
}

}  // namespace vantro
