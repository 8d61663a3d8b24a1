#pragma once

namespace vantro {

struct Context;

// Offers the mouse for the study drill. When the user asks for it and no driver answers,
// the program explains, waits for a key and ends.
void mouse_option_screen(Context& ctx);

}  // namespace vantro
