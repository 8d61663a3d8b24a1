#include "menus/menu_tables.h"

namespace vantro {

const MenuLayout& menu_layout(const MenuTables& tables, int hp100_mode) {
  const bool known = hp100_mode >= 0 && hp100_mode < kHp100Modes &&
                     tables.layout_by_mode[static_cast<std::size_t>(hp100_mode)] != nullptr;
  return *tables.layout_by_mode[known ? static_cast<std::size_t>(hp100_mode) : 0U];
}

}  // namespace vantro
