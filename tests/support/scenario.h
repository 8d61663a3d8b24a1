#pragma once
// Helpers for tests that run a whole program, or one screen, on the sim in a temporary folder.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/program_exit.h"
#include "platform/sim/sim_machine.h"
#include "program/entry.h"
#include "run/edition.h"

namespace vantro::test {

// A fresh temporary folder, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantro-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How a program run on the sim ended.
struct RunResult {
  std::optional<int> exit_status;  // the program ended with this status
  bool waiting_for_input = false;  // the script ran out while the program waited for a key
};

// Runs the whole program until it ends or waits for input the script does not give.
inline RunResult run(SimMachine& sim, const Edition& edition, const std::filesystem::path& dir) {
  RunResult result;
  try {
    result.exit_status = run_program(sim, edition, dir);
  } catch (const SimOutOfInput&) {
    result.waiting_for_input = true;
  }
  return result;
}

// A step of a player that reads the screen: once `seen` is on it and the program waits with
// nothing typed, `keys` are typed (DOS codes; 256 + scan code for an extended key).
struct ScreenStep {
  std::string_view seen;
  std::vector<int> keys;
};

// Makes `sim`'s player take `steps` in order; `done` counts those taken. Both must outlive the
// run.
inline void follow_steps(SimMachine& sim, const std::vector<ScreenStep>& steps, std::size_t& done) {
  done = 0;
  sim.set_player([&steps, &done](SimMachine& machine) {
    if (done == steps.size()) return;
    if (machine.screen().dump().find(steps[done].seen) == std::string::npos) return;
    for (const int key : steps[done].keys) machine.press_at(machine.elapsed(), key);
    ++done;
  });
}

}  // namespace vantro::test
