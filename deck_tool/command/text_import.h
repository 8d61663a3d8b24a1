#pragma once
// A text file of cards made into a deck, by the reader of the program that wrote it: a table
// (TSV or CSV, UTF-8, UTF-16 or Shift-JIS), Anki's notes in plain text or Mnemosyne's export.

#include <string_view>

#include "deck_tool/model/deck_builder.h"
#include "deck_tool/model/import_options.h"

namespace vantro::deck {

// Nothing is written when anything is wrong: every error is listed, naming its line.
ImportResult import_deck(std::string_view input, const ImportOptions& options);

}  // namespace vantro::deck
