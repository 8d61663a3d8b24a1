#pragma once
// What the console does to the grid: writing characters, line feeds, scrolling and erasing,
// always keeping a double-width character whole (a lead cell and its trail cell, or neither).

#include <cstdint>
#include <string_view>

#include "platform/screen/grid.h"

namespace vantro {

// Writes a one-cell character at the cursor and moves the cursor on; column 80 wraps at once.
void write_single(Grid& grid, std::uint8_t byte);
// Writes one-cell characters from the cursor on, as write_single does for each byte in turn.
void write_singles(Grid& grid, std::string_view bytes);
// Writes a two-byte character at the cursor; in column 80 it goes to the next line instead.
void write_pair(Grid& grid, std::uint8_t lead, std::uint8_t trail);
// Writes two-byte characters, lead and trail byte after byte, as write_pair does for each.
void write_pairs(Grid& grid, std::string_view pairs);
// Column 1 of the next row; on the last row the screen scrolls up one row.
void new_line(Grid& grid);
// Moves every row up one and blanks the last; the tint stays where it is.
void scroll_up(Grid& grid);
// Blanks the cursor's row from the cursor to its end; the cursor does not move.
void erase_to_end_of_line(Grid& grid);
// Blanks every cell, keeping the tint; the cursor does not move.
void erase_screen(Grid& grid);

// True when every lead cell has its trail cell after it and no trail cell stands alone.
bool wide_characters_intact(const Grid& grid);

}  // namespace vantro
