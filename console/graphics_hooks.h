#pragma once
// The PC-98 graphics background: sparse blue dots behind every screen, red ones behind the
// score table, drawn into the machine's graphics planes.

namespace vantro {

class Console;

// Start-up on a machine with the pc98 graphics flag: the graphics BIOS set up and the blue
// dots behind the whole text. A machine without room for the BIOS's work area ends the program
// with status 1.
void start_graphics_screen(Console& console);

// Shutdown on a machine with the pc98 graphics flag: clears what start-up drew.
void clear_graphics_screen(Console& console);

// Fills the text cells of columns x0..x1 and rows y0..y1 (0-based, either order) with the dot
// pattern of background colour 0 (red) or 1 (blue). Corners outside the screen print an error
// line and draw nothing.
void cboxfill(Console& console, int x0, int y0, int x1, int y1, int colour);

}  // namespace vantro
