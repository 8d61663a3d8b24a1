#pragma once

namespace vantro {

class Console;

// Blanks that centre a text of w bytes on the screen: (78 - w) / 2 of them, none when that
// is not positive.
void centring_indent(Console& console, int w);

}  // namespace vantro
