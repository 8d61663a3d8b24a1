#pragma once
// Which card of one copy of a deck is which card of the other: by the identity both review logs
// began alike, then by an answer both logs hold, then by line and texts as a log matches a deck
// that was edited. A card is paired once at most, so that two different cards never become one.

#include <cstddef>
#include <optional>
#include <vector>

#include "deck_tool/merge/merge_copy.h"

namespace vantro::deck {

struct CardPairing {
  std::vector<std::optional<std::size_t>> b_of_a;  // by line of A: its line in B
  std::vector<std::optional<std::size_t>> a_of_b;  // by line of B: its line in A
  // By line: the card's identity is one the other copy's log began alike, so the other copy
  // knows it, and lacks it only because it was removed there.
  std::vector<bool> a_known_to_b;
  std::vector<bool> b_known_to_a;
};

CardPairing pair_cards(const DeckCopy& a, const DeckCopy& b);

}  // namespace vantro::deck
