#pragma once
// The notes of one deck of an Anki package made into the lines of a history file, with each
// card's progress.

#include <optional>
#include <string>
#include <vector>

#include "deck_tool/anki/package.h"
#include "deck_tool/model/deck_builder.h"

namespace vantro::deck {

struct PackageImportOptions {
  std::optional<std::vector<std::string>> fields;  // --fields English,Japanese[,Note]
  std::optional<std::string> deck;                 // --deck: the deck and the decks below it
  bool replace = false;                            // as the text import's --replace
  bool clip = false;                               // as the text import's --clip
};

struct PackageImport : ImportResult {
  std::string deck_name;
  // By line of the deck: Anki's answers to the card, oldest first, without the entry this
  // tool's export makes of a card's last review when its log holds no answers to it.
  std::vector<std::vector<AnkiAnswer>> answers;
};

// One line a note, in the order the notes were made, from the note's first card in the deck:
// the level from its interval, the last review from its latest answer (or its due day less its
// interval), the review count from its reps, the mark from the tag "marked". A card exported
// by this tool whose fields and progress Anki left as they were comes back byte for byte.
// A note with neither English nor Japanese text (a picture, a sound, or nothing) is left out and
// counted in `notes`; without --deck, the one deck tree that holds every card is taken whole.
PackageImport import_package(const PackageContents& package, const PackageImportOptions& options);

}  // namespace vantro::deck
