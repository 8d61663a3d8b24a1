#pragma once
// The deck tool's command line: export, import, make, check and stats, with --help and --version.

#include <cstdint>
#include <istream>
#include <ostream>

namespace vantro {
class FileSystem;
}

namespace vantro::deck {

// What the tool takes from the process: its files, the time, its terminal and its input.
struct ToolEnvironment {
  FileSystem& files;
  std::int64_t now = 0;  // calendar seconds the stats' calendar ends at
  bool output_is_terminal = false;
  const char* term = nullptr;
  const char* colorterm = nullptr;
  const char* no_color = nullptr;
  std::istream* input = nullptr;  // what "-" reads
};

// Runs one command and returns the exit status: 0 done, 1 a problem it reported, 2 a wrong
// command line (one usage line on `err`).
int run_deck_tool(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                  const ToolEnvironment& env);

}  // namespace vantro::deck
