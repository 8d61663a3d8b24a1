#pragma once
// A program run under callgrind on a pseudo-terminal and typed at one key at a time, each key
// once the program has read the one before and sleeps waiting for the next: the instructions
// it executed, a figure the machine's load cannot move.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/proc_counters.h"
#include "tests/apps/pty_program.h"
#include "tests/support/scenario.h"

namespace vantro::bench {

// One dump of callgrind: what it counted since the dump before, and what made it write.
struct DumpedPart {
  long long instructions = -1;
  std::string trigger;  // "--dump-before=<function>", or "Program termination"
};

// The dump file at `path` (its "summary:" and "desc: Trigger:" lines).
inline DumpedPart dumped_part(const std::filesystem::path& path) {
  std::ifstream file(path);
  DumpedPart part;
  std::string line;
  while (std::getline(file, line)) {
    if (line.starts_with("desc: Trigger: ")) part.trigger = line.substr(15);
    if (line.starts_with("summary:")) {
      part.instructions = std::stoll(line.substr(8));
      break;
    }
  }
  return part;
}

class CallgrindRun {
 public:
  // Starts `binary` with `arguments` in `directory`; callgrind writes what was counted so far
  // each time a function named in `dump_before` is entered.
  CallgrindRun(const std::string& valgrind, const std::string& binary,
               const std::vector<std::string>& arguments, const std::filesystem::path& directory,
               const std::vector<std::string>& dump_before = {})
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
    return counts_of(parts_at_end());
  }

  // As finish, with what made callgrind write each part.
  std::vector<DumpedPart> finish_parts(std::string_view quit) {
    program_.type(quit);
    return parts_at_end();
  }

  // Ends the program by `signal` (callgrind writes its counts at a fatal signal too) and gives
  // the counts as finish does.
  std::vector<long long> end_by(int signal) {
    ::kill(program_.pid(), signal);
    return counts_of(parts_at_end());
  }

 private:
  static std::vector<long long> counts_of(const std::vector<DumpedPart>& parts) {
    std::vector<long long> counts;
    for (const DumpedPart& part : parts) counts.push_back(part.instructions);
    return counts;
  }

  std::vector<DumpedPart> parts_at_end() {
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
    keep_dumps(dumps);
    std::vector<DumpedPart> parts;
    for (const auto& [number, path] : dumps) parts.push_back(dumped_part(path));
    return parts;
  }

  // With VANTRO_BENCH_KEEP naming a folder, the dumps of the N-th run are copied to its
  // subfolder run.N for callgrind_annotate.
  static void keep_dumps(const std::vector<std::pair<int, std::filesystem::path>>& dumps) {
    const char* keep = std::getenv("VANTRO_BENCH_KEEP");
    if (keep == nullptr || *keep == '\0') return;
    static int runs = 0;
    const std::filesystem::path folder =
        std::filesystem::path(keep) / ("run." + std::to_string(runs++));
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < dumps.size(); ++i) {
      std::filesystem::copy_file(dumps[i].second, folder / ("part." + std::to_string(i)),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }

  static test::PtyOptions options(const std::string& binary,
                                  const std::vector<std::string>& arguments,
                                  const std::vector<std::string>& dump_before) {
    test::PtyOptions options;
    options.arguments = {"--tool=callgrind", "--callgrind-out-file=callgrind.out",
                         "--log-file=valgrind.log"};
    for (const std::string& function : dump_before)
      options.arguments.push_back("--dump-before=" + function);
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
