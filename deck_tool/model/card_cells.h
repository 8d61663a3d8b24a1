#pragma once
// One card as an outside file gives it, cell by cell, in plain text: what every reader of a
// table, an Anki or a Mnemosyne file hands to the import. Its tags are those of card_note.h:
// "marked" (Anki's own mark) and the level.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "deck_tool/model/card_note.h"

namespace vantro::deck {

struct CardCells {
  int line = 0;  // of the file, from 1
  std::optional<std::string> english;
  std::optional<std::string> japanese;
  std::optional<std::string> note;
  std::optional<std::string> level;
  std::optional<std::string> reviews;
  std::optional<std::string> last_review;
  std::optional<std::string> marked;
  std::optional<std::string> item_bytes;  // the record of item_bytes.h
  std::vector<std::string> tags;          // "marked" and the level's are read, others left
  std::size_t fields = 0;                 // the fields of the row
  std::size_t columns = 0;                // of which the table names this many
};

// Tags separated by white space.
std::vector<std::string> split_tags(std::string_view text);

}  // namespace vantro::deck
