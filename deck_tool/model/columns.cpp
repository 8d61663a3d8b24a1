/*
 * Matches column names to columns through one table, kNames, read in both directions: several
 * names may lead to one column, and the first listed for a column is the name written back. Of the
 * two functions that take a whole row, is_header_row is the looser: it can pass a row with an
 * unknown name, which columns_from_names then refuses.
 */
#include "deck_tool/model/columns.h"

#include <algorithm>
#include <array>

#include "deck_tool/model/ascii_text.h"

namespace vantro::deck {

namespace {

constexpr std::array kExported = {Column::english, Column::japanese, Column::note,
                                  Column::level,   Column::reviews,  Column::last_review,
                                  Column::marked};

struct Name {
  std::string_view name;
  Column column;
};

// The first name of each column is the one an export writes.
constexpr Name kNames[] = {
    {"English", Column::english},
    {"Japanese", Column::japanese},
    {"note", Column::note},
    {"level", Column::level},
    {"reviews", Column::reviews},
    {"last review", Column::last_review},
    {"marked", Column::marked},
    {"Shift-JIS", Column::item_bytes},
    {"tags", Column::tags},
    {"item 3", Column::english},
    {"item 2", Column::japanese},
    {"item 1", Column::note},
    {"review count", Column::reviews},
    {"last reviewed", Column::last_review},
    {"marker", Column::marked},
    // The fields of Anki's Basic note type: the English on the front, the Japanese behind.
    {"Front", Column::english},
    {"Back", Column::japanese},
    {"-", Column::skip},
    {"", Column::skip},
};

bool holds_text(Column column) {
  return column == Column::english || column == Column::japanese || column == Column::note;
}

}  // namespace

std::span<const Column> exported_columns() { return kExported; }

// Relies on the order of kNames: Column::english gives "English", not "item 3" or "Front".
std::string_view column_name(Column column) {
  for (const Name& name : kNames) {
    if (name.column == column) return name.name;
  }
  return {};
}

// A name that trims to nothing matches the "" entry and so skips its column.
std::optional<Column> column_named(std::string_view name) {
  const std::string_view wanted = trimmed(name);
  for (const Name& known : kNames) {
    if (equal_ignoring_case(wanted, known.name)) return known.column;
  }
  return std::nullopt;
}

ColumnsReading columns_from_names(const std::vector<std::string>& names) {
  ColumnsReading reading;
  for (const std::string& name : names) {
    const std::optional<Column> column = column_named(name);
    // The columns read so far stay in the reading, so its error has to be looked at first.
    if (!column) {
      reading.error = refusal(0, "no column is called \"" + std::string(trimmed(name)) +
                                     "\" (the columns are English, Japanese, note, level, reviews, "
                                     "last review, marked, Shift-JIS, tags; - skips one)");
      return reading;
    }
    // The test is on the column, not the name, so "English" beside "Front" is refused as English
    // named twice.
    if (*column != Column::skip && std::find(reading.columns.begin(), reading.columns.end(),
                                             *column) != reading.columns.end()) {
      reading.error =
          refusal(0, "the column " + std::string(column_name(*column)) + " is named twice");
      return reading;
    }
    reading.columns.push_back(*column);
  }
  if (std::none_of(reading.columns.begin(), reading.columns.end(), holds_text)) {
    reading.error = refusal(0, "no column holds a card's text (English, Japanese or note)");
  }
  return reading;
}

// "Front", "Back" is a header, and so is "English" with only empty or "-" fields beside it.
// "note", "memo" is a card, since one known word beside an unknown one may be a card's own text.
// "English", "level", "colour" counts as a header for its two known names.
bool is_header_row(const std::vector<std::string>& fields) {
  int named = 0;
  bool all_named = true;
  for (const std::string& field : fields) {
    if (trimmed(field).empty()) continue;
    const std::optional<Column> column = column_named(field);
    if (!column) {
      all_named = false;
    } else if (*column != Column::skip) {
      ++named;
    }
  }
  return named >= 2 || (named == 1 && all_named);
}

}  // namespace vantro::deck
