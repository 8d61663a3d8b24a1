#include "menus/menu_input.h"

#include "console/console.h"
#include "console/text.h"

namespace vantro {

std::optional<MenuKey> read_menu_key(Console& console, std::span<const MenuKey> keys,
                                     ExtendedKeys extended_keys) {
  for (;;) {
    int c = console.get_key();
    if (c == 0 && extended_keys == ExtendedKeys::del_key) {
      if (console.get_key() != key::del_scan) return std::nullopt;
      c = kMenuDelKey;
    } else {
      c = fold_letter(c);
    }
    for (const MenuKey& entry : keys) {
      if (entry.key == c) return entry;
    }
  }
}

void print_menu_lines(Console& console, std::span<const Text> lines) {
  for (const Text& line : lines) {
    console.print(sjis(line));
    console.print("\n");
  }
}

}  // namespace vantro
