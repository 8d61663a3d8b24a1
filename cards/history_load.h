#pragma once

namespace vantro {

struct Context;

// Turns the chosen history file into the two work files and returns the card count;
// 0 when nothing was loaded (missing, unreadable or refused file: the catalogue comes back).
int load_history(Context& ctx);

}  // namespace vantro
