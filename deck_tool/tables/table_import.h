#pragma once
// A table of cards (TSV or CSV, UTF-8, UTF-16 or Shift-JIS; Anki's or Mnemosyne's text) made
// into the lines of a history file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deck_tool/model/columns.h"
#include "deck_tool/tables/table_export.h"
#include "records/records.h"

namespace vantro::deck {

// The program that wrote the file, where its header lines do not tell.
enum class Source { table, anki, mnemosyne };

struct ImportOptions {
  Source source = Source::table;
  std::optional<Format> format;                // detected when not given
  std::optional<std::vector<Column>> columns;  // taken from the header when not given
  bool replace = false;                        // characters an item cannot hold replaced
  bool clip = false;                           // items longer than their field clipped
  bool formula_guard = false;                  // cells read as an export with it wrote them
};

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

// Nothing is written when anything is wrong: every error is listed, naming its line.
ImportResult import_deck(std::string_view input, const ImportOptions& options);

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
