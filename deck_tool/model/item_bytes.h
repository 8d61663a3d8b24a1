#pragma once
// The bytes of a card's items where their Unicode text would not give them back.
//
// A code with a twin (the NEC row-13 symbols, the NEC-selected IBM kanji, a few IBM symbols)
// goes out as the character both codes stand for, and a conversion from Unicode gives the
// twin. So beside a card's text an export writes a record of the bytes of each item that holds
// such a code, and an import takes an item's recorded bytes while its text is still the text
// they make: a card left as it was comes back byte for byte, an edited one as edited.
//
// The record is one field of ASCII that every table, spreadsheet and flash-card program keeps as
// it is, with no space in it (so it can be a tag too): "Japanese=E94BED40;English=8790", the
// items named as the export's columns are, their bytes in hex, separated by ";".

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "deck_tool/model/item_text.h"
#include "records/records.h"

namespace vantro::deck {

// A card's items, item 1 (the note) first.
using CardItems = std::array<std::string_view, 3>;

// The record of a card's items; empty when the text of each gives its bytes back.
std::string item_bytes_record(const CardItems& items);
std::string item_bytes_record(const TextRecord& text);

// The bytes a record holds for each item, item 1 first; nothing for an item it leaves out.
using RecordedBytes = std::array<std::optional<std::string>, 3>;

// Nothing when the text is no record: a part that names no item or one named before, or bytes
// that are not pairs of hex digits. Names are read in any case, spaces around a part skipped.
std::optional<RecordedBytes> read_item_bytes_record(std::string_view record);

// The record in an HTML comment, which no program that shows the field shows:
// "<!--Shift-JIS:Japanese=E94BED40-->"; empty for an empty record.
std::string item_bytes_comment(std::string_view record);

// The record of the first such comment in `html`, which is taken out of it.
std::optional<std::string> take_item_bytes_comment(std::string& html);

// An item from the UTF-8 text of its cell: the recorded bytes while the text is still the text
// they make (or its NFC form), otherwise the text's own conversion (utf8_to_item).
ItemConversion cell_to_item(std::string_view utf8, const std::optional<std::string>& recorded,
                            bool replace);

}  // namespace vantro::deck
