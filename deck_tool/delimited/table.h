#pragma once
// Tab- and comma-separated text: fields quoted as RFC 4180 has it (a field in double quotes
// may hold the separator, quotes doubled and line breaks), with either separator, and the
// "#key:value" header lines at the top that flash-card programs read to set the separator and
// name the columns.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deck_tool/model/problem.h"
#include "records/records.h"

namespace vantro::deck {

struct TableRow {
  int line = 0;  // line of the text the row starts on, from 1
  std::vector<std::string> fields;
};

// The header lines at the top of a text: every line that starts with "#", up to the first
// that does not, and before them the older "tags:" line of flash-card programs. A spreadsheet
// that saved the text pads each of them with separators, which are dropped.
struct TableHeaders {
  std::optional<std::string> separator;  // "#separator:" as written
  std::optional<std::string> columns;    // "#columns:" as written, not yet split
  std::optional<bool> html;              // "#html:true" or "#html:false"
  std::optional<std::string> tags;       // "#tags:", or the "tags:" line: tags of every row
  // The columns, from 1, that "#guid column:", "#notetype column:", "#deck column:" and
  // "#tags column:" name; 0 for none.
  int guid_column = 0;
  int notetype_column = 0;
  int deck_column = 0;
  int tags_column = 0;
  bool names_a_note_type = false;  // "#notetype:" or "#deck:", which name the notes' kind
  std::optional<char> padding;     // the separator the header lines were padded with
  std::size_t body = 0;            // where the rows begin
  int body_line = 1;               // and their first line
};

TableHeaders read_table_headers(std::string_view text);

// The separator a "#separator:" value names ("tab", "comma", "semicolon", "pipe", or the
// character itself); nothing for another.
std::optional<char> separator_named(std::string_view value);

// The separator of rows that no header names: the first of tab, comma, semicolon and pipe that
// splits the first rows into the same number of fields, more than one; else the first of them
// on the first line; else a tab (one column).
char detect_separator(std::string_view body);

// The rows of `text` (after its headers), which starts on line `first_line`. Lines with
// nothing on them are no rows, and neither are lines that start with "#" (comments). Stops at
// the first error: a quoted field that never ends, or text after a field's closing quote.
struct TableReading {
  std::vector<TableRow> rows;
  std::vector<int> comments;  // the lines of the comments
  std::optional<Problem> error;
};
//
// Reading stops after `most_rows` rows that hold something: a deck holds at most kMaxCards
// cards, a table may start with a row of column names, and the row after the cards is read only
// to be refused, so a large table is not parsed whole to be turned down.
inline constexpr int kMostTableRows = kMaxCards + 2;
TableReading read_table_rows(std::string_view text, char separator, int first_line = 1,
                             int most_rows = kMostTableRows);

// A field as a row holds it: in quotes when it holds the separator, a quote or a line break,
// or when it is a row's first and starts with "#" (a header line to some readers).
std::string table_field(std::string_view text, char separator, bool first_in_row);

// A row of fields and its line end.
std::string table_row(const std::vector<std::string>& fields, char separator,
                      std::string_view line_end);

}  // namespace vantro::deck
