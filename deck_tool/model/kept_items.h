#pragma once
// A card's items and line from the texts another program shows for them (Anki's fields,
// Mnemosyne's fact data). A card that came from our own export keeps the bytes the export hid
// beside it (its CP932 twins among them) while its texts are still what the export wrote;
// anything else is read by the import's rules.

#include <optional>
#include <string>
#include <vector>

#include "deck_tool/model/card_note.h"
#include "deck_tool/model/deck_builder.h"

namespace vantro::deck {

struct ShownItems {
  std::string english;
  std::string japanese;
  std::string note;
};

// What an import tells, each line after the card's label.
struct ItemMessages {
  std::string label;  // "card 3 ("apple"): "
  std::vector<std::string>& errors;
  std::vector<std::string>& notes;
};

// The items into `text`; false when one is refused (the reasons told).
bool read_card_items(const ShownItems& shown, const std::optional<CardData>& kept,
                     const ImportOptions& options, ItemMessages& told, TextRecord& text);

// The card's deck line; nothing, and told, when its text holds bytes a line cannot keep.
std::optional<std::string> checked_line(const HeaderRecord& header, const TextRecord& text,
                                        ItemMessages& told);

}  // namespace vantro::deck
