#pragma once

namespace vantro {

struct Context;

// Reads the system file, shows the machine it names and waits: RET starts, space changes the
// machine first, ESC ends the program before anything else is changed.
void title_screen(Context& ctx);

}  // namespace vantro
