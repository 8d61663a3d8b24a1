#pragma once
// How many columns a terminal gives a character: two for the East Asian Wide and Fullwidth
// blocks, one for the rest.

#include <string_view>

namespace vantro {

// True when every terminal shows the code point two columns wide (East Asian Wide or
// Fullwidth, in the blocks CP932 reaches).
bool always_wide(char32_t code_point);

// The columns of UTF-8 text: two for each character that is always wide, one for every other
// (an East Asian Ambiguous one included, as most terminals show it).
int display_width(std::string_view utf8);

}  // namespace vantro
