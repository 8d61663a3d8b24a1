#pragma once
// Whether the records read back from the work files are a whole deck that the history file
// can hold: the check a save makes before it writes anything over the user's history file.

#include <optional>
#include <span>

#include "records/records.h"

namespace vantro {

struct DeckProblem {
  enum class Kind {
    card_number,    // a record names a card the deck does not have
    repeated_card,  // two records name the same card
    level,          // a level outside 1..6
    marker,         // a marker other than 1 or 2
    item,           // an item of the card's text record that no history line can carry
  };
  Kind kind = Kind::card_number;
  int position = 0;  // deck position of the record
  int card_number = 0;
  int value = 0;  // the wrong level or marker, or the item (1 to 3)
};

// The first problem of `headers` (by deck position) and `texts` (by card number) as the records
// of a deck of headers.size() cards, if any.
std::optional<DeckProblem> find_deck_problem(std::span<const HeaderRecord> headers,
                                             std::span<const TextRecord> texts);

}  // namespace vantro
