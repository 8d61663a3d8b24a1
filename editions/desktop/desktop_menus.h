#pragma once

namespace vantro {

struct MenuTables;

// The desktop menus: digit keys in every HP100 mode, help, a two-page sub menu.
const MenuTables& desktop_menus();

}  // namespace vantro
