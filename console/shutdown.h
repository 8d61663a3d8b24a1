#pragma once

#include <string_view>

namespace vantro {

class Console;

// Undoes the machine-specific screen changes of start-up.
void restore_screen(Console& console);

// The orderly way out once the screen has been changed: undoes the machine-specific screen
// changes and ends the program (throws ProgramExit) with `status`, 0 unless something failed.
[[noreturn]] void shutdown(Console& console, int status = 0);

// The same, with a message (CP932) the user reads once the terminal has been given back: a
// message drawn on the screen would vanish with it.
[[noreturn]] void end_with_message(Console& console, std::string_view message, int status);

}  // namespace vantro
