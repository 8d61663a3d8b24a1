/*
 * Fills the three items of a text record from shown texts, choosing for each item on its own
 * between the bytes an export kept and a fresh reading by read_item. Editing one item therefore
 * leaves the others on their kept bytes. Problems reach the builder as the items are read, and one
 * refusal makes the whole result false.
 */
#include "deck_tool/model/kept_items.h"

#include <array>

#include "card_format/history_line.h"
#include "records/records.h"

namespace vantro::deck {

namespace {

template <std::size_t N>
bool read_one(const std::string& shown, Column column, std::optional<std::string_view> kept,
              const ImportOptions& options, std::string_view label, DeckBuilder& builder,
              std::array<char, N>& item) {
  // The bytes the export kept, while the field still shows what the export wrote.
  if (kept && shown == field_text(item_field(*kept))) {
    // Kept bytes bypass read_item, so no problem is told for them.
    clip_copy(*kept, item);
    return true;
  }
  const ItemReading reading = read_item(shown, column, true, options);
  bool refused = false;
  for (const Problem& problem : reading.problems) {
    if (problem.refuses) {
      builder.refuse(0, std::string(label) + problem.text);
    } else {
      builder.note(0, std::string(label) + problem.text);
    }
    refused = refused || problem.refuses;
  }
  // Stored even after a refusal, so a false result does not mean the record is unchanged.
  clip_copy(reading.bytes, item);
  return !refused;
}

}  // namespace

bool read_card_items(const ShownItems& shown, const std::optional<CardData>& kept,
                     const ImportOptions& options, std::string_view label, DeckBuilder& builder,
                     TextRecord& text) {
  // Without kept data these stay unset, which sends every item to read_item.
  std::optional<std::string_view> english;
  std::optional<std::string_view> japanese;
  std::optional<std::string_view> note;
  if (kept) {
    english = item_text(kept->text.item3);
    japanese = item_text(kept->text.item2);
    note = item_text(kept->text.item1);
  }
  // Each item read, so that every refusal is told at once.
  const bool english_read =
      read_one(shown.english, Column::english, english, options, label, builder, text.item3);
  const bool japanese_read =
      read_one(shown.japanese, Column::japanese, japanese, options, label, builder, text.item2);
  const bool note_read =
      read_one(shown.note, Column::note, note, options, label, builder, text.item1);
  return english_read && japanese_read && note_read;
}

}  // namespace vantro::deck
