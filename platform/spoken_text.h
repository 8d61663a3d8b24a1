#pragma once
// What of a card's English item a speech synthesiser is given: plain words and nothing it could
// read as markup or as a command of its own.

#include <string>
#include <string_view>

namespace vantro {

// The item (CP932) as plain ASCII text: letters and digits (full-width ones as their ASCII
// forms), an apostrophe after a letter, a hyphen inside a word, and . , ? ! ; everything else
// (Japanese, brackets, control codes, symbols) separates words as one space. Empty when the item
// holds no English letter.
std::string spoken_text(std::string_view cp932);

}  // namespace vantro
