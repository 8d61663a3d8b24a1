#include "deck_tool/tables/anki_notes.h"

#include <iterator>

namespace vantro::deck {

bool names_anki_notes(const TableHeaders& headers) {
  return headers.names_a_note_type || headers.tags || headers.guid_column > 0 ||
         headers.notetype_column > 0 || headers.deck_column > 0 || headers.tags_column > 0;
}

std::vector<Column> anki_columns(const TableHeaders& headers, std::size_t width) {
  static constexpr Column kFields[] = {Column::english, Column::japanese, Column::note};
  std::vector<Column> columns;
  std::size_t field = 0;
  for (std::size_t i = 1; i <= width; ++i) {
    const auto column = static_cast<int>(i);
    if (column == headers.tags_column) {
      columns.push_back(Column::tags);
    } else if (column == headers.guid_column || column == headers.notetype_column ||
               column == headers.deck_column || field >= std::size(kFields)) {
      columns.push_back(Column::skip);
    } else {
      columns.push_back(kFields[field++]);
    }
  }
  return columns;
}

}  // namespace vantro::deck
