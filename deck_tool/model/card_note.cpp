/*
 * Carries a card between its two records and the fields of an Anki note. On the way out the mark
 * and level become tags, the items become HTML, and the whole deck line goes in hex into the
 * hidden field. On the way back that field is turned into records again, and is accepted only if
 * they format to the very line it held.
 */
#include "deck_tool/model/card_note.h"

#include "card_format/history_line.h"
#include "card_format/history_rules.h"
#include "card_format/read_line.h"
#include "deck_tool/model/hex_text.h"
#include "deck_tool/model/html_text.h"
#include "deck_tool/model/item_text.h"
#include "records/date_stamp.h"

namespace vantro::deck {

namespace {

// The hidden field starts with its form's version, so that a later form can be told apart.
constexpr std::string_view kCardDataPrefix = "v1 ";

}  // namespace

std::string card_tags(const HeaderRecord& header) {
  std::string tags = std::string(kLevelTagPrefix) + std::to_string(header.level);
  if (header.marker == kMarked) tags = std::string(kMarkedTag) + " " + tags;
  return tags;
}

std::string item_field(std::string_view item) { return text_to_html(item_to_utf8(item)); }

// A reference is cut before the HTML is made plain; one with no closing bracket stays as text. The
// count is added to, not set, so one counter can run over several fields: "cat[sound:a.mp3]" gives
// "cat" and adds 1.
std::string field_text(std::string_view html, int* sounds) {
  std::string without;
  constexpr std::string_view kSound = "[sound:";
  for (std::size_t at = 0; at < html.size();) {
    if (html.substr(at, kSound.size()) == kSound) {
      const std::size_t end = html.find(']', at);
      if (end != std::string_view::npos) {
        if (sounds != nullptr) ++*sounds;
        at = end + 1;
        continue;
      }
    }
    without += html[at++];
  }
  return html_to_text(without);
}

std::string card_data(const HeaderRecord& header, const TextRecord& text) {
  // The line end is left out of the hex; read_card_data adds "\r\n" again when it compares.
  std::string line = format_history_line(header, text);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return std::string(kCardDataPrefix) + hex_of(line, HexCase::lower);
}

std::optional<CardData> read_card_data(std::string_view field) {
  // Anki's editor may wrap what it shows in HTML; the form itself holds none.
  const std::string text = html_to_text(field);
  if (!std::string_view(text).starts_with(kCardDataPrefix)) return std::nullopt;
  const std::string_view hex = std::string_view(text).substr(kCardDataPrefix.size());
  const std::optional<std::string> bytes = bytes_of_hex(hex);
  if (!bytes) return std::nullopt;
  const std::string& line = *bytes;
  // Only a line the drill programs would load as it stands, alone.
  std::size_t at = 0;
  std::string physical;
  if (!read_whole_line(line, at, physical) || at != line.size() || physical != line) {
    return std::nullopt;
  }
  const ParsedLine parsed = parse_history_line(physical);
  if (parsed.kind != LineKind::card || parsed.loses_text) return std::nullopt;
  CardData data;
  fill_records(parsed.fields, 0, data.header, data.text);
  // A line may parse and still differ from the one its records would write, and such a card would
  // not come back byte for byte.
  if (format_history_line(data.header, data.text) != line + "\r\n") return std::nullopt;
  return data;
}

// The rest of the header, the mark included, is copied unchanged; a stamp at or below the earliest
// one counts as never reviewed.
HeaderRecord as_scheduled(const HeaderRecord& header) {
  HeaderRecord out = header;
  if (header.date_stamp <= kEarliestDateStamp) {
    out.date_stamp = kEarliestDateStamp;
    out.review_count = 1;
    out.level = 1;
  }
  return out;
}

}  // namespace vantro::deck
