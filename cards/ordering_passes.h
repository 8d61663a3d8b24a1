#pragma once
// The steps every reordering of the deck shares: the header records read in one call, the
// new order written in one, and the progress marks of the passes between.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "records/records.h"
#include "run/card_tables.h"

namespace vantro {

class Console;
struct Context;

// The deck's header records in deck order; nothing when they could not be read (the user has
// been told, and the deck is as it was).
std::optional<std::vector<HeaderRecord>> read_for_reordering(Context& ctx);

// Makes `headers` the deck order; false when it could not (the user has been told, and the
// deck is as it was).
bool commit_reordering(Context& ctx, const std::vector<HeaderRecord>& headers);

// The marks of one pass over n cards in `steps` steps.
void mark_pass(Console& console, int n, int steps, std::string_view mark_utf8 = "→");

// The level counts of a deck.
LevelCounts count_levels(const std::vector<HeaderRecord>& headers);

}  // namespace vantro
