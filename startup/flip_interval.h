#pragma once

namespace vantro {

struct Context;

// Asks how the drill flips: after a key (RET) or 1 to 9 seconds. False when the user
// pressed ESC; the caller then ends the program its own way.
bool ask_flip_interval(Context& ctx);

// The start-up form: ESC clears the screen and ends the program through shutdown.
void flip_interval_screen(Context& ctx);

}  // namespace vantro
