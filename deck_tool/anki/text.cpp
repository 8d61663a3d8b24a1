#include "deck_tool/anki/text.h"

#include <cstdint>
#include <cstdio>

#include "deck_tool/delimited/table.h"
#include "deck_tool/model/card_note.h"
#include "deck_tool/model/html_text.h"
#include "deck_tool/model/item_bytes.h"
#include "deck_tool/model/item_text.h"
#include "platform/fnv1a.h"

namespace vantro::deck {

namespace {

constexpr int kGuidColumn = 1;
constexpr int kTagsColumn = 4;

// A guid of its own for each card, the same at every export, so that Anki updates the notes of
// an earlier import of the deck rather than adding them again, and never takes one card for
// another with the same English.
std::string guid_of(std::size_t card, const TextRecord& text) {
  // FNV-1a over the card's line number and its three items.
  std::uint64_t hash = kFnv1aBasis;
  // Each part ends in a byte no text holds, so that parts never run into each other.
  const auto mix = [&](std::string_view bytes) { hash = fnv1a("\xFF", fnv1a(bytes, hash)); };
  mix(std::to_string(card));
  mix(item_text(text.item1));
  mix(item_text(text.item2));
  mix(item_text(text.item3));
  char guid[32];
  std::snprintf(guid, sizeof guid, "vantro-%016llx", static_cast<unsigned long long>(hash));
  return guid;
}

// Fields as HTML with their quotes too as references: Anki's reader takes a field that starts
// with a quote for a quoted one.
std::string back_of(const TextRecord& text) {
  std::string back = text_to_html(item_to_utf8(item_text(text.item2)));
  const std::string note = text_to_html(item_to_utf8(item_text(text.item1)));
  if (!note.empty()) back += "<br>" + note;
  return back + item_bytes_comment(item_bytes_record(text));
}

}  // namespace

std::string export_for_anki(const HistoryReading& deck) {
  std::string out =
      "#separator:tab\n#html:true\n#notetype:Basic\n#guid column:" + std::to_string(kGuidColumn) +
      "\n#tags column:" + std::to_string(kTagsColumn) + "\n";
  for (std::size_t i = 0; i < deck.headers.size(); ++i) {
    out += table_row(
        {guid_of(i, deck.texts[i]), text_to_html(item_to_utf8(item_text(deck.texts[i].item3))),
         back_of(deck.texts[i]), card_tags(deck.headers[i])},
        '\t', "\n");
  }
  return out;
}

}  // namespace vantro::deck
