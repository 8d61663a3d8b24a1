#pragma once
// The command line of both programs: --help, --version, and speech (--speak, --voice), which
// the environment can turn on too.

#include <functional>
#include <optional>
#include <string>

namespace vantro {

struct Edition;

// What the command line and the environment ask for.
struct CommandLine {
  // End at once with this status: after --help or --version put in `out` (0), or a
  // one-line usage error in `err` (2), for the caller to print. Nothing when the program is
  // to run or list voices.
  std::optional<int> status;
  bool list_voices = false;  // --voice list: print the English voices and end
  bool speak = false;        // --speak, --voice NAME, or VANTRO_SPEAK set to anything but 0
  std::string voice;         // --voice NAME, else VANTRO_VOICE; empty: the default voice
};

// An environment variable's value, or null when it is not set.
using Environment = std::function<const char*(const char*)>;

CommandLine handle_command_line(const Edition& edition, int argc, const char* const* argv,
                                std::string& out, std::string& err, const Environment& environment);

}  // namespace vantro
