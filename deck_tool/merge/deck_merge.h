#pragma once
// Two copies of one deck joined into one, as values: the merged deck, its review log with every
// answer of both logs once, and a report of what was taken from where.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "deck_tool/merge/merge_copy.h"

namespace vantro::deck {

struct MergeCounts {
  int cards = 0;
  int in_both = 0;
  int only_a = 0;
  int only_b = 0;
  int history_from_a = 0;  // cards in both whose level, mark and last review are A's
  int history_from_b = 0;
  int texts_from_b = 0;
  int removed = 0;  // cards one copy removed and the other did not study since: left out
  int larger_count = 0;
  int answers_a = 0;     // answers of A's log
  int answers_b = 0;     // answers of B's log not in A's
  int answers_both = 0;  // answers both logs hold
};

struct MergeResult {
  std::string deck;                // the history file's bytes
  std::optional<std::string> log;  // its review log; none when neither copy has one
  MergeCounts counts;
  std::vector<std::string> conflicts;  // one line each, for the report
};

// `now`: the calendar second of the merge, the time of the lines it ends sessions with.
MergeResult merge_decks(const DeckCopy& a, const DeckCopy& b, std::int64_t now);

}  // namespace vantro::deck
