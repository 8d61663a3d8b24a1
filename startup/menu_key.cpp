#include "startup/menu_key.h"

#include "console/console.h"

namespace vantro {

int get_menu_key(Console& console) {
  const int c = console.get_key();
  if (c == 0) (void)console.get_key();
  return c;
}

}  // namespace vantro
