/*
 * Keeps an item's exact bytes through a trip as text. On export, the items whose text would not
 * convert back go into a record, which can be wrapped in an HTML comment. On import the comment is
 * cut out of its field, the record parsed into one optional byte string per item, and cell_to_item
 * decides whether those bytes still apply. Writing and parsing both index kItemColumns, so its
 * order must stay that of item 1 to item 3.
 */
#include "deck_tool/model/item_bytes.h"

#include <cstddef>

#include "deck_tool/model/ascii_text.h"
#include "deck_tool/model/columns.h"
#include "deck_tool/model/hex_text.h"
#include "deck_tool/model/normalized_text.h"

namespace vantro::deck {

namespace {

constexpr Column kItemColumns[3] = {Column::note, Column::japanese, Column::english};
constexpr std::string_view kCommentStart = "<!--Shift-JIS:";
constexpr std::string_view kCommentEnd = "-->";

// One "Name=HEX" part into `recorded`; false when it is none.
bool read_part(std::string_view part, RecordedBytes& recorded) {
  const std::size_t equals = part.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view name = trimmed(part.substr(0, equals));
  for (std::size_t item = 0; item < 3; ++item) {
    if (!equal_ignoring_case(name, column_name(kItemColumns[item]))) continue;
    // A second value for the same item spoils the whole record: "English=41;english=42" is
    // refused, not overwritten.
    if (recorded[item]) return false;
    recorded[item] = bytes_of_hex(trimmed(part.substr(equals + 1)));
    return recorded[item].has_value();
  }
  return false;
}

}  // namespace

std::string item_bytes_record(const CardItems& items) {
  std::string record;
  for (std::size_t item = 0; item < 3; ++item) {
    // An empty item passes this test too, so it is left out.
    if (text_gives_bytes_back(items[item])) continue;
    if (!record.empty()) record += ';';
    record += column_name(kItemColumns[item]);
    record += '=';
    record += hex_of(items[item], HexCase::upper);
  }
  return record;
}

std::string item_bytes_record(const TextRecord& text) {
  return item_bytes_record(
      CardItems{item_text(text.item1), item_text(text.item2), item_text(text.item3)});
}

std::optional<RecordedBytes> read_item_bytes_record(std::string_view record) {
  RecordedBytes recorded;
  // An empty part is skipped, so an empty record or a trailing ";" is still valid; an empty record
  // yields three items without bytes.
  for (std::size_t at = 0; at <= record.size();) {
    std::size_t end = record.find(';', at);
    if (end == std::string_view::npos) end = record.size();
    const std::string_view part = trimmed(record.substr(at, end - at));
    if (!part.empty() && !read_part(part, recorded)) return std::nullopt;
    at = end + 1;
  }
  return recorded;
}

std::string item_bytes_comment(std::string_view record) {
  if (record.empty()) return {};
  return std::string(kCommentStart) + std::string(record) + std::string(kCommentEnd);
}

std::optional<std::string> take_item_bytes_comment(std::string& html) {
  const std::size_t start = html.find(kCommentStart);
  if (start == std::string::npos) return std::nullopt;
  // With no end mark after the start, `html` is left untouched.
  const std::size_t end = html.find(kCommentEnd, start + kCommentStart.size());
  if (end == std::string::npos) return std::nullopt;
  std::string record =
      html.substr(start + kCommentStart.size(), end - start - kCommentStart.size());
  html.erase(start, end + kCommentEnd.size() - start);
  return record;
}

ItemConversion cell_to_item(std::string_view utf8, const std::optional<std::string>& recorded,
                            bool replace) {
  // The conversion comes first because its problems rule the record out. A recorded 8790 converts
  // from its text to the twin's code, but both texts match, so 8790 is put back.
  ItemConversion converted = utf8_to_item(utf8, replace);
  // Compared as NFC, since some programs store every text so.
  if (recorded && converted.problems.empty() &&
      nfc_of_cp932_text(item_to_utf8(*recorded)) == nfc_of_cp932_text(utf8)) {
    converted.bytes = *recorded;
  }
  return converted;
}

}  // namespace vantro::deck
