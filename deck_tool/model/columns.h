#pragma once
// The columns of a deck as a table, by the names its header line gives them.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "deck_tool/model/problem.h"

namespace vantro::deck {

enum class Column {
  english,      // item 3
  japanese,     // item 2
  note,         // item 1
  level,        // 1 to 6
  reviews,      // the review count
  last_review,  // the hour of the last review
  marked,       // the marker
  item_bytes,   // the bytes of the items whose text would come back as other bytes
  tags,         // words separated by spaces: "marked", "vantro::level-4"
  skip,         // a column that is read and left out
};

// The columns an export writes, in its order; item_bytes follows them when a card needs it.
std::span<const Column> exported_columns();
std::string_view column_name(Column column);

// The column a name stands for, in any case, with the spaces around it trimmed; "-" and ""
// skip a column. Nothing for a name that stands for none.
std::optional<Column> column_named(std::string_view name);

struct ColumnsReading {
  std::vector<Column> columns;
  std::optional<Problem> error;  // when the names cannot be read
};

// Columns from their names: every name must stand for a column, none but "skip" twice, and at
// least one must hold a card's text.
ColumnsReading columns_from_names(const std::vector<std::string>& names);

// Whether a first row names columns rather than holding a card: it names two columns, or one
// and nothing else. A header with a name that stands for no column is then an error, not a
// card.
bool is_header_row(const std::vector<std::string>& fields);

}  // namespace vantro::deck
