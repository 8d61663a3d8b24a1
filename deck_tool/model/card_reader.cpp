/*
 * Makes one row of cells into a header and a text record, checking the cells as it goes. Defaults
 * are set first, then the recorded bytes are read for the items to use, then the tags, and last
 * the cells that may overrule the tags. Problems go into the shared import result under the row's
 * line, and a wrong cell does not end the row, so that one pass names its other errors too. The
 * records are complete only when read returns true.
 */
#include "deck_tool/model/card_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "card_format/history_line.h"
#include "deck_tool/model/ascii_text.h"
#include "deck_tool/model/columns.h"
#include "deck_tool/model/item_bytes.h"
#include "deck_tool/model/item_text.h"
#include "deck_tool/model/review_time.h"
#include "records/date_stamp.h"

namespace vantro::deck {

namespace {

// The digit check keeps out signs and inner spaces, and a number too large for the type fails in
// from_chars, so that neither becomes some other value.
std::optional<unsigned long> whole_number(std::string_view text) {
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  unsigned long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// An empty cell is an answer, not an error: it means not marked. Case and outer spaces do not
// count, so " Yes " marks the card.
std::optional<std::uint8_t> marker_from(std::string_view text) {
  static constexpr std::string_view kMarkedWords[] = {"yes", "y", "true", "1", "x", "*", "marked"};
  static constexpr std::string_view kUnmarkedWords[] = {"", "no", "n", "false", "0", "2"};
  const std::string word = ascii_lowered(trimmed(text));
  for (const std::string_view w : kMarkedWords) {
    if (word == w) return kMarked;
  }
  for (const std::string_view w : kUnmarkedWords) {
    if (word == w) return kNotMarked;
  }
  return std::nullopt;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

bool CardReader::read(const CardCells& cells, HeaderRecord& header, TextRecord& text) {
  line_ = cells.line;
  // The result also holds the errors of earlier rows, so success is judged by whether the count
  // grew during this row.
  const std::size_t errors_before = result_.errors.size();
  if (cells.fields > cells.columns) {
    error("the row has " + std::to_string(cells.fields) + " fields, more than the " +
          std::to_string(cells.columns) + " columns");
  }
  header.marker = kNotMarked;
  header.review_count = 1;
  header.level = 1;
  header.date_stamp = kEarliestDateStamp;
  // One reader serves many rows: without this, the bytes recorded for one card would be offered to
  // the next.
  recorded_ = {};
  if (cells.item_bytes) item_bytes(*cells.item_bytes);
  // In the order of an export's columns, so that the errors of a row come in its order.
  const std::string english = item(cells.english.value_or(""), Column::english, recorded_[2]);
  const std::string japanese = item(cells.japanese.value_or(""), Column::japanese, recorded_[1]);
  const std::string note = item(cells.note.value_or(""), Column::note, recorded_[0]);
  // Tags come before the cells so that a cell wins: a tag "vantro::level-3" and a level cell 5
  // give 5. An empty level cell keeps the tag's 3, but an empty marked cell reads as no and clears
  // a "marked" tag.
  tags(cells.tags, header);
  if (cells.level) level(*cells.level, header);
  if (cells.reviews) reviews(*cells.reviews, header);
  if (cells.last_review) last_review(*cells.last_review, header);
  if (cells.marked) marked(*cells.marked, header);
  if (result_.errors.size() != errors_before) return false;
  clip_copy(note, text.item1);
  clip_copy(japanese, text.item2);
  clip_copy(english, text.item3);
  return true;
}

void CardReader::item_bytes(std::string_view field) {
  const std::optional<RecordedBytes> recorded = read_item_bytes_record(field);
  if (!recorded) {
    error(std::string(column_name(Column::item_bytes)) + " " + quoted(field) +
          " is no record of the items' bytes (such as Japanese=8790ED40)");
    return;
  }
  // In text that is not UTF-8 the record is still checked for its form, but the items are read
  // without it.
  if (utf8_) recorded_ = *recorded;
}

std::string CardReader::item(std::string_view field, Column column,
                             const std::optional<std::string>& recorded) {
  ItemReading reading = read_item(field, column, utf8_, options_, recorded);
  for (Problem& problem : reading.problems) {
    // What read_item has replaced or clipped arrives as a note and lets the card pass; a refusal
    // fails the row.
    if (problem.refuses) {
      error(std::move(problem.text));
    } else {
      note(std::move(problem.text));
    }
  }
  return std::move(reading.bytes);
}

void CardReader::level(std::string_view field, HeaderRecord& header) {
  const std::string_view text = trimmed(field);
  if (text.empty()) return;
  const std::optional<unsigned long> value = whole_number(text);
  if (!value || *value < 1 || *value > 6) {
    error("level " + quoted(field) + " is not 1 to 6");
    return;
  }
  header.level = static_cast<std::uint8_t>(*value);
}

void CardReader::reviews(std::string_view field, HeaderRecord& header) {
  const std::string_view text = trimmed(field);
  if (text.empty()) return;
  const std::optional<unsigned long> value = whole_number(text);
  // The bound is that of the 16-bit review count, so the cast below loses nothing.
  if (!value || *value > UINT16_MAX) {
    error("reviews " + quoted(field) + " is not a count from 0 to 65535");
    return;
  }
  // A card never reviewed counts one, as the drill programs read it.
  header.review_count = static_cast<std::uint16_t>(*value == 0 ? 1 : *value);
}

void CardReader::last_review(std::string_view field, HeaderRecord& header) {
  const std::optional<std::uint32_t> stamp = parse_review_time(field);
  if (!stamp) {
    error("last review " + quoted(field) +
          " is no date and time (2025-03-04T15:00+09:00, 2025-03-04 15:00 or 2025-03-04)");
    return;
  }
  header.date_stamp = *stamp;
}

void CardReader::marked(std::string_view field, HeaderRecord& header) {
  const std::optional<std::uint8_t> marker = marker_from(field);
  if (!marker) {
    error("marked " + quoted(field) + " is neither yes nor no");
    return;
  }
  header.marker = *marker;
}

void CardReader::tags(const std::vector<std::string>& tags, HeaderRecord& header) {
  for (const std::string& tag : tags) {
    if (equal_ignoring_case(tag, kMarkedTag)) header.marker = kMarked;
    // The bare prefix with nothing after it is passed over; "vantro::level-9" reaches level() and
    // is an error. Of several valid level tags the last one stands.
    if (tag.size() > kLevelTagPrefix.size() &&
        equal_ignoring_case(std::string_view(tag).substr(0, kLevelTagPrefix.size()),
                            kLevelTagPrefix)) {
      level(std::string_view(tag).substr(kLevelTagPrefix.size()), header);
    }
  }
}

}  // namespace vantro::deck
