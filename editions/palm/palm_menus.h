#pragma once

namespace vantro {

struct MenuTables;

// The palmtop menus: digit keys, or keypad layout A (HP100 mode 2) or B (HP100 mode 4);
// one-page sub menu, no help, no change of history file.
const MenuTables& palm_menus();

}  // namespace vantro
