#pragma once
// How an outside file is read into a deck: which program wrote it, its table format and
// columns where the file does not say, and what to do with text a card cannot hold.

#include <optional>
#include <vector>

#include "deck_tool/model/columns.h"

namespace vantro::deck {

// The program that wrote the file, where its header lines do not tell.
enum class Source { table, anki, mnemosyne };

// The tables a deck is written as and read from.
enum class Format { tsv, csv, xlsx };

struct ImportOptions {
  Source source = Source::table;
  std::optional<Format> format;                // detected when not given
  std::optional<std::vector<Column>> columns;  // taken from the header when not given
  bool replace = false;                        // characters an item cannot hold replaced
  bool clip = false;                           // items longer than their field clipped
  bool formula_guard = false;                  // cells read as an export with it wrote them
};

}  // namespace vantro::deck
