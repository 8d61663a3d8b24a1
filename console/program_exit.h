#pragma once
// Ending the program: thrown wherever the program ends, caught by the entry routine.

namespace vantro {

struct ProgramExit {
  int status = 0;
};

// The exit status of a break (Ctrl-C) typed at a key prompt, as a shell reports SIGINT.
inline constexpr int kBreakExitStatus = 130;

}  // namespace vantro
