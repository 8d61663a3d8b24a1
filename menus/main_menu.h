#pragma once

namespace vantro {

struct Context;

// Draws the main menu, waits for one valid key, runs its action and returns.
void main_menu(Context& ctx);

}  // namespace vantro
