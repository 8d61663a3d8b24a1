#pragma once
// Which fields of an Anki note type hold a card's English, Japanese and note: by their names,
// by the user's --fields, and for names that say only which side they are (Front and Back,
// Word and Meaning) by which of the two holds Japanese text, note by note.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "deck_tool/model/problem.h"

namespace vantro::deck {

// A kind of note by its name and the names of its fields, whichever program keeps it.
struct NoteType {
  std::string name;
  std::vector<std::string> fields;  // in their order in a note
};

struct FieldChoice {
  std::size_t english = 0;
  std::size_t japanese = 1;
  std::optional<std::size_t> note;
  // The fields are named only for their side, so each note's text says which is the Japanese.
  bool by_text = false;
};

struct FieldChoiceResult {
  std::optional<FieldChoice> choice;
  std::optional<Problem> error;  // when there is no choice
};

// `asked` is --fields: the English, the Japanese and optionally the note field, each by its
// name (in any case) or its number from 1. `texts` are the plain texts of the notes of the
// type, a vector of fields a note.
FieldChoiceResult choose_fields(const NoteType& notetype,
                                const std::vector<std::vector<std::string>>& texts,
                                const std::optional<std::vector<std::string>>& asked);

// The fields of one note of a type `type_choice` was made for, from the note's plain texts: a
// note whose English field holds kana or kanji and whose Japanese field holds none is turned
// round, where the fields' names leave it open.
FieldChoice note_fields(const FieldChoice& type_choice, const std::vector<std::string>& texts);

// Whether UTF-8 `text` holds kana or kanji.
bool holds_japanese(const std::string& text);

}  // namespace vantro::deck
