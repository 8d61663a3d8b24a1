#pragma once

namespace vantro {

class Console;

// get_key for the start-up screens: an extended key (0 and its scan code) is read whole and
// comes back as 0, so that a scan code is never taken for the letter of the same code.
int get_menu_key(Console& console);

}  // namespace vantro
