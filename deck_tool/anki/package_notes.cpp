#include "deck_tool/anki/package_notes.h"

#include <string_view>

#include "deck_tool/model/card_note.h"
#include "deck_tool/model/html_text.h"

namespace vantro::deck {

namespace {

// A sound or a picture in a field, which a deck cannot hold.
bool holds_media(std::string_view html) {
  return html.find("[sound:") != std::string_view::npos || html_holds_media(html);
}

// A card that left a deck with neither English nor Japanese, and comes back as it left.
bool exported_blank(const NoteCard& card) {
  const std::vector<std::string>& fields = card.selected->note->fields;
  if (!card.data || *card.data >= fields.size()) return false;
  const std::optional<CardData> kept = read_card_data(fields[*card.data]);
  // As its fields show them: an item of spaces shows nothing too.
  const auto shown = [](std::string_view item) { return field_text(item_field(item)); };
  return kept && shown(item_text(kept->text.item2)).empty() &&
         shown(item_text(kept->text.item3)).empty();
}

}  // namespace

Sorting sort_notes(const std::vector<Selected>& selected,
                   const std::vector<std::vector<std::string>>& texts,
                   const std::map<std::int64_t, TypeFields>& types) {
  Sorting out;
  for (std::size_t n = 0; n < selected.size(); ++n) {
    const Selected& s = selected[n];
    if (s.note->fields_missing) {
      ++out.missing;
      continue;
    }
    const TypeFields& type = types.at(s.note->notetype);
    const NoteCard card{&s, &texts[n], note_fields(type.choice, texts[n]), type.data};
    if (card.choice.english != type.choice.english) ++out.turned;
    const auto empty = [&](std::size_t field) {
      return field >= texts[n].size() || texts[n][field].empty();
    };
    const auto media = [&](std::size_t field) {
      return field < s.note->fields.size() && holds_media(s.note->fields[field]);
    };
    const std::size_t english = card.choice.english;
    const std::size_t japanese = card.choice.japanese;
    if (empty(english) && empty(japanese) && !exported_blank(card)) {
      ++out.blank;
      if (media(english) || media(japanese)) ++out.media_only;
      continue;
    }
    if ((empty(english) && media(english)) || (empty(japanese) && media(japanese))) {
      ++out.lost_side;
    }
    out.cards.push_back(card);
  }
  return out;
}

}  // namespace vantro::deck
