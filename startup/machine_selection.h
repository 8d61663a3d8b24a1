#pragma once

namespace vantro {

struct Context;

// Lists the machines of the edition, takes the choice and stores it in the system file;
// ESC ends the program before anything else is changed.
void machine_selection_screen(Context& ctx);

}  // namespace vantro
