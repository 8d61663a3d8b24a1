#include <filesystem>

#include "console/program_exit.h"
#include "editions/desktop/desktop_edition.h"
#include "platform/host/terminal_main.h"
#include "program/entry.h"

int main() {
  return vantro::run_on_terminal("vantro", [](vantro::Machine& machine) {
    try {
      return vantro::run_program(machine, vantro::desktop_edition(),
                                 std::filesystem::current_path());
    } catch (const vantro::ProgramExit& exit) {
      return exit.status;
    }
  });
}
