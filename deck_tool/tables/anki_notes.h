#pragma once
// The columns of a "Notes in Plain Text" file that Anki writes, a table with header lines of its
// own.
//
// Anki maps the columns of a file without "#columns:" to its note type's fields in order: the
// front holds the English, the back the Japanese (with the note after a line break), and a tags
// column the mark and the level.

#include <cstddef>
#include <vector>

#include "deck_tool/delimited/table.h"
#include "deck_tool/model/columns.h"

namespace vantro::deck {

// Whether the header lines are those of Anki's notes: a note type, a deck, tags of every note,
// or a column of a guid, a note type, a deck or the tags.
bool names_anki_notes(const TableHeaders& headers);

// The columns of Anki's notes of `width` fields: the columns the headers name are the tags or
// skipped, and of the rest the first is the English, the second the Japanese (and its note),
// a third the note, and any further ones skipped.
std::vector<Column> anki_columns(const TableHeaders& headers, std::size_t width);

}  // namespace vantro::deck
