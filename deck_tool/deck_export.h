#pragma once
// A deck as UTF-8 text, one card a row, for spreadsheets and other flash-card programs.

#include <string>

#include "card_format/history_rules.h"

namespace vantro::deck {

enum class Format { tsv, csv };

// TSV starts with the header lines that set the separator, plain text and the column names,
// and ends its lines in LF; CSV starts with a header row and ends its lines in CR LF, as
// RFC 4180 has it. Every card's status and its three items are kept, with a Shift-JIS column
// of the bytes their text would not give back when a card needs it (item_bytes.h), so an
// import of the text writes the same lines again.
std::string export_deck(const HistoryReading& deck, Format format);

}  // namespace vantro::deck
