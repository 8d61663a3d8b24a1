#pragma once
// The note type a deck is exported as, shared by the export and the import: the fields of a
// card, the tags of its mark and level, and the hidden field that brings a card back from Anki
// byte for byte.

#include <optional>
#include <string>
#include <string_view>

#include "records/records.h"

namespace vantro::deck {

inline constexpr std::string_view kEnglishField = "English";    // item 3
inline constexpr std::string_view kJapaneseField = "Japanese";  // item 2
inline constexpr std::string_view kNoteField = "Note";          // item 1
// Shown in Anki's editor, never on a card.
inline constexpr std::string_view kCardDataField = "vantro-deck";

// Anki's own tag for a marked note.
inline constexpr std::string_view kMarkedTag = "marked";
inline constexpr std::string_view kLevelTagPrefix = "vantro::level-";

// The tags of a card's mark and level, separated by spaces: "marked vantro::level-3".
std::string card_tags(const HeaderRecord& header);

// An item as the HTML of a field: its UTF-8 text with "&", "<", ">" and '"' escaped.
std::string item_field(std::string_view item);

// The text of a field as a reader sees it: the HTML made plain, and each "[sound:...]"
// reference left out and counted in `sounds`.
std::string field_text(std::string_view html, int* sounds = nullptr);

// The card as its deck line holds it, for the hidden field.
std::string card_data(const HeaderRecord& header, const TextRecord& text);
struct CardData {
  HeaderRecord header;
  TextRecord text;
};
// The card a hidden field holds; nothing when it holds none (empty, or edited beyond reading).
std::optional<CardData> read_card_data(std::string_view field);

// What of a card's progress Anki keeps: a card never reviewed comes back new, at level 1 and
// one review, whatever its line says; a reviewed card comes back as it is.
HeaderRecord as_scheduled(const HeaderRecord& header);

}  // namespace vantro::deck
