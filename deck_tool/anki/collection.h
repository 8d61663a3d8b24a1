#pragma once
// What the deck tool takes from an Anki collection: note types with their field names, decks,
// notes, and each card's scheduling with its last answer. Read from the database of schema 11
// (note types and decks as JSON in the col table) or of schema 15 and later (tables of their
// own).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "deck_tool/model/field_choice.h"

namespace vantro::deck {

namespace sqlite {
class Database;
}

struct AnkiNotetype : NoteType {
  std::int64_t id = 0;
};

struct AnkiDeck {
  std::int64_t id = 0;
  std::string name;  // "Parent::Child", as Anki shows it
};

struct AnkiNote {
  std::int64_t id = 0;
  std::int64_t notetype = 0;
  std::vector<std::string> tags;
  std::vector<std::string> fields;  // HTML
  // Its fields are NULL: the collection does not hold them (a column its schema computes can
  // give NULL past SQLite's length limit).
  bool fields_missing = false;
};

// Anki's card types and queues, as its cards table numbers them.
enum class AnkiCardType { fresh = 0, learning = 1, review = 2, relearning = 3 };
inline constexpr std::int64_t kSuspendedQueue = -1;

// One answer of Anki's review log (its revlog table).
struct AnkiAnswer {
  std::int64_t id = 0;        // the millisecond it was given
  std::int64_t ease = 0;      // 1 Again, 2 Hard, 3 Good, 4 Easy
  std::int64_t interval = 0;  // after it: days, or negative seconds while learning
  std::int64_t last_interval = 0;
  std::int64_t duration = 0;  // milliseconds the card was shown
};

struct AnkiCard {
  std::int64_t id = 0;
  std::int64_t note = 0;
  std::int64_t deck = 0;  // its home deck, also while it is in a filtered deck
  std::int64_t ord = 0;   // which of the note type's templates it is
  std::int64_t modified = 0;
  std::int64_t type = 0;
  std::int64_t queue = 0;
  std::int64_t due = 0;       // for a review card, its day counted from the collection's creation
  std::int64_t interval = 0;  // days for a review card
  std::int64_t reps = 0;
  std::optional<std::int64_t> last_answer;  // calendar seconds of its latest answer
  std::vector<AnkiAnswer> answers;          // oldest first: those with an ease of 1 to 4
};

struct AnkiCollection {
  std::int64_t created = 0;  // crt: calendar seconds of the start of day 0
  std::vector<AnkiNotetype> notetypes;
  std::vector<AnkiDeck> decks;
  std::vector<AnkiNote> notes;  // by id
  std::vector<AnkiCard> cards;  // by note, then ord
  // How its days are counted, from its settings: the UTC offset at `created` in minutes west,
  // kept by collections that count days by local dates (nothing in those of older versions),
  // and the hour its days begin.
  std::optional<std::int64_t> creation_offset;
  std::optional<std::int64_t> rollover;
};

// Throws DeckError for a database that is no collection.
AnkiCollection read_collection(sqlite::Database& db);

// The fields of a note as its flds column holds them, separated by 0x1F.
std::vector<std::string> split_fields(const std::string& flds);

}  // namespace vantro::deck
