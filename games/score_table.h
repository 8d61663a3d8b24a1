#pragma once
// The high-score table shown at the end of every challenge game, with the name entry.

#include <cstdint>

// The challenge game also makes and reads the score file before it starts.
#include "games/score_file.h"

namespace vantro {

struct Context;

// Shows the deck's table with `score`; a score above rank 6 asks for a name and is recorded
// with `time` (calendar seconds at the end of the game). Returns after the player's key, or
// once the name entry has been abandoned, with the screen cleared.
void score_table(Context& ctx, std::int32_t score, std::int64_t time);

}  // namespace vantro
