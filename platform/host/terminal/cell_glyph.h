#pragma once
// What the terminal is sent for one character of the grid, and how sure its width is.

#include <string_view>

#include "platform/screen/grid.h"
#include "platform/text_width.h"

namespace vantro {

struct Glyph {
  std::string_view utf8;  // static: the conversion table's, or a placeholder's
  int columns = 1;        // grid cells the character covers: 1, or 2 for a double-width one
  // False when terminals disagree on the width (East Asian Ambiguous and the like): the
  // renderer then blanks both cells first and positions the cursor itself afterwards.
  bool width_certain = true;
};

// The glyph of a single or lead cell. A trail cell, a lead cell without room for its trail
// and bytes that do not decode (or decode to private use or control codes) get a placeholder.
Glyph cell_glyph(const Cell& cell, bool room_for_trail);

}  // namespace vantro
