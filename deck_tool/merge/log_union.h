#pragma once
// The review log of a merged deck: the log of one copy (the base) line for line, then what the
// merged deck's cards are now, the other log's answers it lacks under the identities the
// merged deck gives their cards, and the end of every session whose work the merge has taken.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "deck_tool/merge/merge_copy.h"

namespace vantro::deck {

// A card of the merged deck: its line in each copy that has it.
struct PlannedCard {
  std::optional<std::size_t> base_line;
  std::optional<std::size_t> other_line;
  CardFingerprint fingerprint;  // its texts in the merged deck
};

// `base` has a log. `now`: the calendar second the sessions are ended at.
std::string union_log(const DeckCopy& base, const DeckCopy& other,
                      const std::vector<PlannedCard>& cards, std::int64_t now);

// Whether both logs are of one deck and began the card identity `id` alike.
bool known_alike(const CopyLog& one, const CopyLog& other, std::uint32_t id);

}  // namespace vantro::deck
