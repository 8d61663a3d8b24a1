#pragma once
// Where start-up and shutdown bring up and clear the PC-98 graphics background. The
// background itself is not drawn yet, so both do nothing for now.

namespace vantro {

class Console;

// Start-up on a machine with the pc98 graphics flag: the dotted background behind the text.
void start_graphics_screen(Console& console);

// Shutdown on a machine with the pc98 graphics flag: clears what start-up drew.
void clear_graphics_screen(Console& console);

}  // namespace vantro
