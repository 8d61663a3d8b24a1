#pragma once
// A card's items from the texts another program shows for them (Anki's fields,
// Mnemosyne's fact data). A card that came from our own export keeps the bytes the export hid
// beside it (its CP932 twins among them) while its texts are still what the export wrote;
// anything else is read by the import's rules.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deck_tool/model/card_note.h"
#include "deck_tool/model/deck_builder.h"

namespace vantro::deck {

struct ShownItems {
  std::string english;
  std::string japanese;
  std::string note;
};

// The items into `text`; false when one is refused. What refuses an item and what was changed
// are told to `builder`, each after the card's `label` ("card 3 ("apple"): ").
bool read_card_items(const ShownItems& shown, const std::optional<CardData>& kept,
                     const ImportOptions& options, std::string_view label, DeckBuilder& builder,
                     TextRecord& text);

}  // namespace vantro::deck
