#pragma once

#include "menus/menu_outcome.h"

namespace vantro {

struct Context;

// Draws the main menu, waits for one valid key, runs its action and returns.
MenuOutcome main_menu(Context& ctx);

}  // namespace vantro
