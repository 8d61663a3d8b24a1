#pragma once
// The "unicase" collation of Anki's collections: names of note types, fields, templates, decks,
// deck options and tags are compared by their full Unicode case folding, and Anki's indexes on
// them are ordered so. A database opened with another meaning could disagree with those indexes.
// ICU's folding is Unicode's, as Anki's is; the two differ only on letters added to Unicode after
// the version of the other's tables, for Unicode never changes the folding of a letter it has.

#include <string_view>

struct sqlite3;

namespace vantro::deck {

// Negative, zero or positive as `a` orders before, with or after `b`: the code points of the
// two texts' full case foldings compared in turn ("Straße" equals "STRASSE"). A byte that is no
// part of valid UTF-8 reads as U+FFFD, as Anki reads it.
int unicase_compare(std::string_view a, std::string_view b);

// Registers the collation on `db`: SQLITE_OK or SQLite's error code.
int register_unicase_collation(sqlite3* db);

}  // namespace vantro::deck
