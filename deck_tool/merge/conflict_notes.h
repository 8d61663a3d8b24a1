#pragma once
// What the deck tool's check says of other copies beside a deck or its review log: which they
// are, and the merge that joins each to the deck.

#include <string>
#include <vector>

namespace vantro::deck {

// One line for each conflict copy of the deck at `deck` and of its log, in name order.
std::vector<std::string> conflict_copy_notes(const std::string& deck);

// `text` as one word of a shell's command line: quoted when it holds anything but plain
// characters of a file name.
std::string shell_word(const std::string& text);

}  // namespace vantro::deck
