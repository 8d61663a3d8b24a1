#pragma once
// A deck as UTF-8 text, one card a row, for spreadsheets and other flash-card programs.

#include <string>
#include <string_view>
#include <vector>

#include "card_format/history_rules.h"
#include "deck_tool/model/import_options.h"

namespace vantro::deck {

// The deck as a table: a first row of column names, then a row a card. Every card's status and
// its three items are kept, with a Shift-JIS column of the bytes their text would not give
// back when a card needs it (item_bytes.h), so that an import of the table writes the same
// lines again.
std::vector<std::vector<std::string>> deck_table(const HistoryReading& deck);

// TSV starts with the header lines that set the separator, plain text and the column names,
// and ends its lines in LF; CSV starts with a header row and ends its lines in CR LF, as
// RFC 4180 has it. With `formula_guard`, a cell a spreadsheet would take for a formula (one
// that starts with "=", "+", "-" or "@") starts with "'" (formula_guarded).
std::string export_deck(const HistoryReading& deck, Format format, bool formula_guard = false);

// The guard and its undoing, which give back every cell exactly: a cell that starts with "'"
// and one of those (or a second "'") is guarded too.
std::string formula_guarded(std::string_view cell);
std::string_view formula_unguarded(std::string_view cell);

}  // namespace vantro::deck
