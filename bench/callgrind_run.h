#pragma once
// A program run under callgrind on a pseudo-terminal and typed at one key at a time, each key
// once the program has read the one before and sleeps waiting for the next: the instructions
// it executed, a figure the machine's load cannot move.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/proc_counters.h"
#include "tests/apps/pty_program.h"
#include "tests/support/scenario.h"

namespace vantro::bench {

// The instructions callgrind counted in the dump file at `path` (its "summary:" line).
inline long long dumped_instructions(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    if (line.starts_with("summary:")) return std::stoll(line.substr(8));
  }
  return -1;
}

class CallgrindRun {
 public:
  // Starts `binary` with `arguments` in `directory`; with `dump_before`, callgrind writes what
  // was counted so far each time a function of that name is entered.
  CallgrindRun(const std::string& valgrind, const std::string& binary,
               const std::vector<std::string>& arguments, const std::filesystem::path& directory,
               const std::string& dump_before = {})
      : out_(directory / "callgrind.out"),
        program_(valgrind, directory, options(binary, arguments, dump_before)) {}

  test::PtyProgram& program() { return program_; }

  // Types `bytes` and waits until the program has read them and sleeps again, its output
  // read; false when it does not within the deadline.
  bool type(std::string_view bytes) {
    const long before = bytes_read_of(program_.pid());
    program_.type(bytes);
    return program_.pump_until(
        [&] { return bytes_read_of(program_.pid()) > before && waits_for_input(program_.pid()); });
  }

  // Waits until the program sleeps waiting for input.
  bool settle() {
    return program_.pump_until([&] { return waits_for_input(program_.pid()); });
  }

  // Types `quit`, waits for the program to end, and gives the instructions of each dump in the
  // order callgrind wrote them, the last one at the end; empty when the program did not end.
  std::vector<long long> finish(std::string_view quit) {
    program_.type(quit);
    return counts_at_end();
  }

  // Ends the program by `signal` (callgrind writes its counts at a fatal signal too) and gives
  // the counts as finish does.
  std::vector<long long> end_by(int signal) {
    ::kill(program_.pid(), signal);
    return counts_at_end();
  }

 private:
  std::vector<long long> counts_at_end() {
    if (!program_.wait_end()) {
      std::fputs("callgrind run: the program did not end\n", stderr);
      std::fputs(program_.screen_text().c_str(), stderr);
      return {};
    }
    std::vector<std::pair<int, std::filesystem::path>> dumps;
    const std::string stem = out_.filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(out_.parent_path())) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with(stem)) continue;
      // "callgrind.out" alone is the dump at the end; "callgrind.out.N" the N-th before it.
      const int number = name == stem ? 1 << 30 : std::stoi(name.substr(stem.size() + 1));
      dumps.emplace_back(number, entry.path());
    }
    std::sort(dumps.begin(), dumps.end());
    std::vector<long long> counts;
    for (const auto& [number, path] : dumps) counts.push_back(dumped_instructions(path));
    return counts;
  }

  static test::PtyOptions options(const std::string& binary,
                                  const std::vector<std::string>& arguments,
                                  const std::string& dump_before) {
    test::PtyOptions options;
    options.arguments = {"--tool=callgrind", "--callgrind-out-file=callgrind.out",
                         "--log-file=valgrind.log"};
    if (!dump_before.empty()) options.arguments.push_back("--dump-before=" + dump_before);
    options.arguments.push_back(binary);
    options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
    // Nothing of the user's own settings may change what the programs do.
    options.environment = {{"HOME", "/nonexistent"}, {"LESS", ""}, {"LESSHISTFILE", "-"}};
    return options;
  }

  std::filesystem::path out_;
  test::PtyProgram program_;
};

}  // namespace vantro::bench
