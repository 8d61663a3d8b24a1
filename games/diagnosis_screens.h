#pragma once
// The screens around the diagnosis game's questions: the rank before them, the result and its
// notice after them.

#include <optional>

namespace vantro {

struct Context;
struct DiagnosisCounts;

// The time limit of the rank chosen; nothing on ESC (the screen then cleared).
std::optional<int> diagnosis_rank_screen(Context& ctx);

// Rows 5 to 9: the counts, the two rates and the verdict, then a key; on the desktop a second
// page with the notice on what the game left on the cards, and another key.
void show_diagnosis_result(Context& ctx, const DiagnosisCounts& counts);

}  // namespace vantro
