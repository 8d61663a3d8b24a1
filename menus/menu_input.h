#pragma once
// Reading a menu key and printing menu lines: what both menus share.

#include <optional>
#include <span>

#include "menus/menu_tables.h"

namespace vantro {

class Console;

// Letters compare in lower case: codes 65 to 90 become 97 to 122.
constexpr int fold_letter(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Reads keys until one of `keys` arrives; keys that mean nothing are ignored silently.
// Nothing when the layout reads DEL and a 0 came with another scan code: the menu returns.
std::optional<MenuKey> read_menu_key(Console& console, std::span<const MenuKey> keys,
                                     ExtendedKeys extended_keys);

// Prints each line followed by a line feed.
void print_menu_lines(Console& console, std::span<const Text> lines);

}  // namespace vantro
