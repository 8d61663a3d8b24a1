#pragma once
// The mouse driver check and the two button queries of the study drill.

namespace vantro {

class Console;

// Checks the driver; when none answers, explains how to install one and returns false.
bool mouse_present(Console& console);
bool left_button_down(Console& console);
bool right_button_down(Console& console);

}  // namespace vantro
