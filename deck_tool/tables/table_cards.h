#pragma once
// The cards of a table (TSV, CSV, or Anki's notes in plain text): its header lines, its
// separator, its columns, and each row as the cells of a card.

#include <optional>
#include <string_view>
#include <vector>

#include "deck_tool/model/card_cells.h"
#include "deck_tool/model/deck_builder.h"

namespace vantro::deck {

struct TableCards {
  std::vector<CardCells> cards;
  std::vector<int> comments;     // the lines read as comments
  std::optional<Problem> error;  // why the table cannot be read
};

// The separator is the one `options` names, else the one a spreadsheet padded the header lines
// with, else the one "#separator:" names, else the one the rows show. The columns are those
// `options` names, else those of "#columns:", else Anki's (when the headers are Anki's), else
// those a first row names, else an export's. With "#html:true" (the default for Anki's notes)
// the text cells are HTML, and a Japanese cell with no note column holds the note after its
// first line break.
TableCards table_cards(std::string_view text, const ImportOptions& options);

}  // namespace vantro::deck
