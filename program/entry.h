#pragma once
// The entry routine: start-up dialogue, the first load, then the main menu for good.

#include <filesystem>

namespace vantro {

class Machine;
struct Edition;

// Runs one whole program on `machine` in `current_dir` and returns its exit status.
int run_program(Machine& machine, const Edition& edition, const std::filesystem::path& current_dir);

}  // namespace vantro
