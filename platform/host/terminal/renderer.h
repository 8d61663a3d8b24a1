#pragma once
// The terminal display as a pure difference of two frames: the bytes (UTF-8 and VT
// sequences) that turn what the terminal shows into what it should show.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen/grid.h"

namespace vantro {

// Bytes that take a terminal showing `shown` (cursor where `shown` has it, attributes off) to
// `wanted`, writing only the cells that changed. Afterwards the terminal shows `wanted`, its
// cursor is at `wanted`'s cursor and attributes are off again; the caller keeps `wanted`.
std::string render_update(const Grid& shown, const Grid& wanted);

// `out` made the bytes of synchronized_update(render_update(shown, wanted)), its memory kept
// from frame to frame: a key's frame takes no memory of its own. Gives the rows that may differ
// between the grids, bit row - 1 for each, for catch_up.
std::uint32_t synchronized_update_into(std::string& out, const Grid& shown, const Grid& wanted);

// `shown` made `wanted` where it may differ: the `rows` synchronized_update_into gave, and the
// cursor. Most frames change a few rows of the 25.
void catch_up(Grid& shown, const Grid& wanted, std::uint32_t rows);

// The attributes a cell of `tint` is painted with; for none, the terminal's own.
std::string_view tint_sequence(Tint tint);

// Bytes that draw `wanted` whole on a terminal in any state: the first frame, and after a
// resize or anything else that may have disturbed the terminal.
std::string render_full(const Grid& wanted);

// A frame sent as one synchronized update (DEC private mode 2026), so that a terminal that
// knows the mode never shows it half drawn; terminals that do not know it ignore the two
// sequences. Nothing stays nothing.
std::string synchronized_update(std::string_view frame);

}  // namespace vantro
