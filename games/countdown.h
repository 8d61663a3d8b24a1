#pragma once
// The row of marks under a game's question that loses one mark a second.

namespace vantro {

class Console;

// Row 11: one "○" per second of the time limit, centred as a question of q bytes is, with the
// cursor left on the first.
void draw_countdown(Console& console, int q, int seconds);

// A second has gone: the mark under the cursor becomes a full-width blank.
void erase_countdown_mark(Console& console);

}  // namespace vantro
