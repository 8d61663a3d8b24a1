#pragma once
// The two screens before a challenge game: the rank (time limit), and where the questions
// start.

namespace vantro {

struct Context;

// Sets the context's time limit from the rank chosen; false on ESC.
bool challenge_rank_screen(Context& ctx);

// Sets the resume position as the start chosen (shuffling the deck first for RET); false on
// ESC.
bool question_range_screen(Context& ctx, int n);

}  // namespace vantro
