#pragma once
// Which notes of an Anki package become cards, and which of each note's fields go where: a
// note with neither English nor Japanese text is left out, and one whose Japanese is on the
// other side than its type's is turned round.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "deck_tool/anki/collection.h"
#include "deck_tool/model/field_choice.h"

namespace vantro::deck {

// A note, with its first card in the deck.
struct Selected {
  const AnkiNote* note;
  const AnkiCard* card;
};

// Where a note type's fields go in a card, and which is the hidden field.
struct TypeFields {
  FieldChoice choice;
  std::optional<std::size_t> data;
};

// A note on its way to becoming a card.
struct NoteCard {
  const Selected* selected = nullptr;
  const std::vector<std::string>* plain = nullptr;
  FieldChoice choice;
  std::optional<std::size_t> data;
};

// The notes that become cards, and what was left out or changed on the way.
struct Sorting {
  std::vector<NoteCard> cards;
  int turned = 0;      // Japanese on the side where the other notes of the type hold English
  int blank = 0;       // left out: neither English nor Japanese text
  int media_only = 0;  // of those, the notes whose sides held sounds or pictures
  int lost_side = 0;   // one side empty, as its field held only sounds or pictures
  int missing = 0;     // left out: the collection does not hold the note's fields
};

// `texts` are the plain texts of the fields of each of `selected`, and `types` holds every note
// type of them. A note with neither English nor Japanese would show nothing to learn; the
// cards a deck was exported with come back as they left, whatever they hold.
Sorting sort_notes(const std::vector<Selected>& selected,
                   const std::vector<std::vector<std::string>>& texts,
                   const std::map<std::int64_t, TypeFields>& types);

}  // namespace vantro::deck
