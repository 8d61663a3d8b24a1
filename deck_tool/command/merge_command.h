#pragma once
// The deck tool's merge command: two copies of one deck, each with its review log, joined into
// one deck and log under the deck lock, with a report of what was taken from where.

#include <string>

#include "deck_tool/command/command_line.h"
#include "deck_tool/command/tool_io.h"

namespace vantro::deck {

struct MergeArguments {
  std::string a;
  std::string b;
  std::string output;
  std::string a_log;  // the log of A when it is not beside it; empty: found beside
  std::string b_log;
  bool force = false;
  bool unlocked = false;
};

// What is wrong with the command line; empty when nothing.
std::string merge_usage_problem(const MergeArguments& a);

// 0 when the merged deck is written (or there was nothing to change), 1 when it is not.
int run_merge(const MergeArguments& a, const ToolEnvironment& env, ToolIo& io);

}  // namespace vantro::deck
