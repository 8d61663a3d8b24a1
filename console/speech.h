#pragma once
// A card's English item read aloud beside the screen: the machine says it while the program
// goes on, when the user has asked for speech.

#include <string_view>

namespace vantro {

class Console;

// Says `item` (CP932), cutting short a word still being said; an item that holds no English
// letter is not said.
void say_english(Console& console, std::string_view item);
// Silences the word being said.
void stop_saying(Console& console);

}  // namespace vantro
