#pragma once
// The collection Mnemosyne 2 keeps in its own SQLite database (default.db) made into the lines
// of a history file, with each card's progress.

#include <string>
#include <vector>

#include "deck_tool/model/deck_builder.h"

namespace vantro::deck {

namespace sqlite {
class Database;
}

struct MnemosyneImportOptions {
  bool replace = false;  // as the text import's --replace
  bool clip = false;     // as the text import's --clip
};

// Whether the database has the tables Mnemosyne 2 keeps a collection in.
bool is_mnemosyne_database(sqlite::Database& db);

// One line a fact that has an English and a Japanese side, in the order the facts were made,
// from the fact's first card: Mnemosyne's vocabulary, front-to-back and both-ways cards (and
// their clones), and the cards its Anki importer made of notes whose fields say which is which.
// The level from the card's interval, the last review from its last repetition, the review
// count from its repetitions, the mark from the tag "marked". A card this tool exported to Anki
// that Mnemosyne took in and never graded comes back byte for byte. Throws DeckError for a
// database that cannot be read.
ImportResult import_mnemosyne(sqlite::Database& db, const MnemosyneImportOptions& options);

}  // namespace vantro::deck
