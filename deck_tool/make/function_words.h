#pragma once
// The function words a deck made from a text leaves out.

#include <string_view>

namespace vantro::deck {

// Whether a word, in lower case, is one of them.
bool is_function_word(std::string_view lower);

}  // namespace vantro::deck
