#pragma once
// Anki's text files: the notes a deck becomes for Anki's Basic note type (a table reads them
// back: tables/anki_notes.h).
//
// Anki maps the columns of a file without "#columns:" to its note type's fields in order, and
// names its fields in the user's language, so the export names none: the front holds the
// English, the back the Japanese with the note after a line break, and a tags column the
// mark ("marked", as Anki marks a note) and the level ("vantro::level-4", as in the packages). The
// back also holds, in a comment no card shows, the record of the bytes whose text Unicode would
// give back as others.

#include <string>

#include "card_format/history_rules.h"
#include "deck_tool/delimited/table.h"

namespace vantro::deck {

std::string export_for_anki(const HistoryReading& deck);

}  // namespace vantro::deck
