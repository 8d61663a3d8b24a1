#pragma once
// The plain forms an inflected English word may come from, for a word the dictionary does not
// have as it is: "studies" → "study", "stopped" → "stop", "making" → "make", "went" → "go".

#include <string>
#include <string_view>
#include <vector>

namespace vantro::deck {

// The forms of a word in lower case, the likeliest first; the word itself not among them.
std::vector<std::string> plain_forms(std::string_view word);

}  // namespace vantro::deck
