#pragma once

#include "menus/menu_outcome.h"
#include "menus/menu_tables.h"

namespace vantro {

struct Context;

// Runs the action of a menu key to completion, then applies its resume position rule.
MenuOutcome run_menu_key(Context& ctx, const MenuKey& key);

}  // namespace vantro
