#pragma once
// Where start-up and shutdown bring up and clear the PC-98 graphics background. The
// background itself is not drawn yet, so both do nothing for now.

namespace vantro {

class Console;

// Start-up on a machine with the pc98 graphics flag: the dotted background behind the text.
void start_graphics_screen(Console& console);

// Shutdown on a machine with the pc98 graphics flag: clears what start-up drew.
void clear_graphics_screen(Console& console);

// Fills the text cells of columns x0..x1 and rows y0..y1 (0-based, either order) with the dot
// pattern of background colour 0 (red) or 1 (blue).
void cboxfill(Console& console, int x0, int y0, int x1, int y1, int colour);

}  // namespace vantro
