#include <filesystem>

#include "console/program_exit.h"
#include "editions/palm/palm_edition.h"
#include "platform/host/terminal_main.h"
#include "program/entry.h"

int main() {
  return vantro::run_on_terminal("vantro-palm", [](vantro::Machine& machine) {
    try {
      return vantro::run_program(machine, vantro::palm_edition(), std::filesystem::current_path());
    } catch (const vantro::ProgramExit& exit) {
      return exit.status;
    }
  });
}
