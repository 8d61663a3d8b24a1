#pragma once
// The mouse driver check and the two button queries of the study drill.

namespace vantro {

struct Context;

// Checks the driver; when none answers, explains how to install one and returns false.
bool mouse_present(Context& ctx);
bool left_button_down(Context& ctx);
bool right_button_down(Context& ctx);

}  // namespace vantro
