#pragma once
// A table of cards (TSV or CSV, UTF-8 or Shift-JIS) made into the lines of a history file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deck_tool/columns.h"
#include "deck_tool/deck_export.h"

namespace vantro::deck {

struct ImportOptions {
  std::optional<Format> format;                // detected when not given
  std::optional<std::vector<Column>> columns;  // taken from the header when not given
  bool replace = false;                        // characters an item cannot hold replaced
  bool clip = false;                           // items longer than their field clipped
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

}  // namespace vantro::deck
