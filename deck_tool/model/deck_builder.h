#pragma once
// The cards an outside file gives, cell by cell, made into the lines of a history file: every
// reader of an outside file feeds it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deck_tool/model/card_cells.h"
#include "deck_tool/model/columns.h"
#include "deck_tool/model/import_options.h"
#include "deck_tool/model/input_text.h"
#include "records/records.h"

namespace vantro::deck {

// A message about the input; line 0 is the input as a whole.
struct ImportMessage {
  int line = 0;
  std::string text;
  friend bool operator==(const ImportMessage&, const ImportMessage&) = default;
};

struct ImportResult {
  std::string deck;  // the history file's bytes; empty when there are errors
  int cards = 0;
  std::vector<ImportMessage> errors;
  std::vector<ImportMessage> notes;  // what --replace and --clip changed
};

// The deck of `cells`, read from the text `decoded` (UTF-8 or Shift-JIS), into `result`, after
// the errors and notes its reader told there: nothing is written when anything is wrong, and
// every error is listed, naming its line.
void build_deck(const std::vector<CardCells>& cells, const ImportOptions& options,
                const InputText& decoded, ImportResult& result);

// An item from the text of a cell (UTF-8, or with `utf8` false Shift-JIS), by the import's
// rules: what --replace and --clip changed are `notes`, what refuses the card `errors`, each
// naming the column. A UTF-8 cell takes the `recorded` bytes of item_bytes.h while its text
// is still theirs.
struct ItemReading {
  std::string bytes;
  std::vector<std::string> errors;
  std::vector<std::string> notes;
};
ItemReading read_item(std::string_view text, Column column, bool utf8, const ImportOptions& options,
                      const std::optional<std::string>& recorded = std::nullopt);

// Whether the line a card is written as reads back as the same card, alone on its line.
bool line_reads_back(const std::string& line, const HeaderRecord& header, const TextRecord& text);

// Why the drill programs would not load the deck file `deck` as it is written; nothing when
// they would.
std::optional<std::string> deck_refusal(std::string_view deck);

}  // namespace vantro::deck
