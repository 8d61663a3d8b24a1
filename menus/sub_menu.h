#pragma once

#include "menus/menu_outcome.h"

namespace vantro {

struct Context;

// Draws the sub menu, waits for one valid key, runs its action and returns; its exit action
// saves the deck and ends the program.
MenuOutcome sub_menu(Context& ctx);

}  // namespace vantro
