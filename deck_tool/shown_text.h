#pragma once
// Outside text in the tool's messages: a file name from the command line, a field of a table.

#include <string>
#include <string_view>

namespace vantro::deck {

// `text` with every control character (C0, DEL, C1), every bidirectional or invisible format
// character and every byte that is no UTF-8 escaped ("\x1B", "\x9B", "\u202E"), so that it can
// neither move, hide nor reorder what the terminal shows. Everything else is kept as it is.
std::string shown(std::string_view text);

}  // namespace vantro::deck
