#pragma once
// The command line of both programs: --help and --version, and nothing else.

#include <optional>
#include <ostream>

namespace vantro {

struct Edition;

// Nothing when the program is to run (no argument); otherwise what --help or --version printed
// on `out` and status 0, or a one-line usage error on `err` and status 2.
std::optional<int> handle_command_line(const Edition& edition, int argc, const char* const* argv,
                                       std::ostream& out, std::ostream& err);

}  // namespace vantro
