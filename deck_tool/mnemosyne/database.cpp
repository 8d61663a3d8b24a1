#include "deck_tool/mnemosyne/database.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "card_format/history_line.h"
#include "deck_tool/mnemosyne/python_literal.h"
#include "deck_tool/model/ascii_text.h"
#include "deck_tool/model/card_note.h"
#include "deck_tool/model/counted.h"
#include "deck_tool/model/deck_builder.h"
#include "deck_tool/model/field_choice.h"
#include "deck_tool/model/kept_items.h"
#include "deck_tool/model/level_interval.h"
#include "deck_tool/model/review_time.h"
#include "deck_tool/model/shown_text.h"
#include "deck_tool/sqlite/database.h"
#include "records/date_stamp.h"

namespace vantro::deck {

namespace {

using sqlite::Database;
using sqlite::Statement;

// A fact's fields by their keys: "f", "m_1", or for a note from Anki its field's number.
using FactData = std::map<std::string, std::string>;

struct Card {
  std::int64_t id = 0;
  std::int64_t fact = 0;
  std::string type;  // its card type's id: "3", "1::clone", "7::<Anki note type id>"
  std::int64_t grade = -1;
  std::int64_t next_rep = -1;
  std::int64_t last_rep = -1;
  std::int64_t acq_reps = 0;
  std::int64_t ret_reps = 0;
};

// The card type a card type was cloned from, or that it is: "1::clone" is front-to-back.
std::string_view base_type(std::string_view type) { return type.substr(0, type.find("::")); }

// Each fact by its first card, in the order the facts were made.
std::vector<Card> first_cards(Database& db) {
  Statement query(db,
                  "SELECT _id, _fact_id, card_type_id, grade, next_rep, last_rep, acq_reps, "
                  "ret_reps FROM cards ORDER BY _fact_id, fact_view_id, _id");
  std::vector<Card> cards;
  while (query.step()) {
    Card card;
    card.id = query.integer("_id");
    card.fact = query.integer("_fact_id");
    if (!cards.empty() && cards.back().fact == card.fact) continue;
    card.type = query.text("card_type_id");
    card.grade = query.integer("grade");
    card.next_rep = query.integer("next_rep");
    card.last_rep = query.integer("last_rep");
    card.acq_reps = query.integer("acq_reps");
    card.ret_reps = query.integer("ret_reps");
    cards.push_back(std::move(card));
  }
  return cards;
}

std::map<std::int64_t, FactData> fact_data(Database& db) {
  Statement query(db, "SELECT _fact_id, key, value FROM data_for_fact");
  std::map<std::int64_t, FactData> facts;
  while (query.step()) facts[query.integer("_fact_id")][query.text("key")] = query.text("value");
  return facts;
}

std::set<std::int64_t> marked_cards(Database& db) {
  Statement query(
      db,
      "SELECT tags_for_card._card_id AS card, tags.name AS tag FROM tags_for_card JOIN tags ON "
      "tags._id = tags_for_card._tag_id");
  std::set<std::int64_t> marked;
  while (query.step()) {
    if (equal_ignoring_case(query.text("tag"), kMarkedTag)) marked.insert(query.integer("card"));
  }
  return marked;
}

// The fields of the card types Mnemosyne made at run time (those of Anki's note types among
// them), as keys and names in their order.
using TypeFields = std::vector<std::pair<std::string, std::string>>;
std::map<std::string, TypeFields> type_fields(Database& db) {
  Statement query(db, "SELECT id, fact_keys_and_names FROM card_types");
  std::map<std::string, TypeFields> types;
  while (query.step()) {
    const std::optional<std::vector<std::string>> strings =
        python_strings(query.text("fact_keys_and_names"));
    if (!strings || strings->size() % 2 != 0) continue;
    TypeFields& fields = types[query.text("id")];
    for (std::size_t i = 0; i + 1 < strings->size(); i += 2) {
      fields.emplace_back((*strings)[i], (*strings)[i + 1]);
    }
  }
  return types;
}

// Calendar seconds from outside, kept where arithmetic on them cannot overflow.
std::int64_t sane(std::int64_t value) {
  constexpr std::int64_t kLimit = std::int64_t{1} << 40;
  return std::clamp(value, -kLimit, kLimit);
}

// Days from a card's last repetition to its next.
std::int64_t interval_days(std::int64_t last, std::int64_t next) {
  if (next <= last) return 0;
  // Mnemosyne's scheduler keeps a card's next repetition as the midnight UTC that names the
  // local day it falls due on; its Anki importer keeps whole days from the last.
  if (next % kSecondsPerDay == 0) return next / kSecondsPerDay - day_number(local_date(last));
  return (next - last + kSecondsPerDay / 2) / kSecondsPerDay;
}

// A card's progress as Mnemosyne holds it. Every grade adds one repetition, in acquisition or in
// retention; its Anki importer counts a card's reviews in Anki as retention reps and adds one
// acquisition rep that stands for none, which `imported_rep` takes off again.
HeaderRecord progress_of(const Card& card, bool marked, bool imported_rep) {
  HeaderRecord header;
  header.marker = marked ? kMarked : kNotMarked;
  header.review_count = 1;
  header.level = 1;
  header.date_stamp = kEarliestDateStamp;
  if (card.grade < 0 || card.last_rep <= 0) return header;
  const std::int64_t reps = sane(card.acq_reps) + sane(card.ret_reps) - (imported_rep ? 1 : 0);
  header.review_count = static_cast<std::uint16_t>(std::clamp<std::int64_t>(reps, 1, 65535));
  header.level = static_cast<std::uint8_t>(
      level_of_interval(interval_days(sane(card.last_rep), sane(card.next_rep))));
  header.date_stamp =
      std::clamp<std::uint32_t>(date_stamp_at(sane(card.last_rep)), kEarliestDateStamp, INT32_MAX);
  return header;
}

bool reviewed(const HeaderRecord& header) { return header.date_stamp > kEarliestDateStamp; }

// A fact's English, Japanese and note as plain text, and the hidden field this tool's notes
// carry; nothing for a card type that has no such sides.
struct Sides {
  std::string english;
  std::string japanese;
  std::string note;
  std::optional<std::string> card_data;
};

std::string joined(std::string a, const std::string& b) {
  if (!a.empty() && !b.empty()) a += ' ';
  return a + b;
}

// The fields chosen for each card type that came from Anki, from the texts of all its facts.
struct AnkiType {
  std::vector<std::string> keys;
  FieldChoice choice;
  std::optional<std::size_t> data;
};

// Reads each fact's English, Japanese and note by its card type: Mnemosyne's own types by their
// keys, the types its Anki importer made by their field names.
class SideReader {
 public:
  // `facts_of_type`: the facts each card type's cards are of.
  SideReader(std::map<std::int64_t, FactData> facts, std::map<std::string, TypeFields> types,
             std::map<std::string, std::set<std::int64_t>> facts_of_type)
      : facts_(std::move(facts)),
        types_(std::move(types)),
        facts_of_type_(std::move(facts_of_type)) {}

  std::optional<Sides> sides(const Card& card, int& sounds) {
    const auto found = facts_.find(card.fact);
    if (found == facts_.end()) return std::nullopt;
    const FactData& data = found->second;
    const auto text = [&](const std::string& key) {
      const auto value = data.find(key);
      return value != data.end() ? field_text(value->second, &sounds) : std::string();
    };
    const std::string_view base = base_type(card.type);
    if (base == "3") return Sides{text("f"), text("m_1"), joined(text("p_1"), text("n")), {}};
    if (base == "1" || base == "2") {
      Sides sides{text("f"), text("b"), {}, {}};
      // Which side is which is not in the type: the one with kana or kanji is the Japanese.
      if (holds_japanese(sides.english) && !holds_japanese(sides.japanese)) {
        std::swap(sides.english, sides.japanese);
      }
      return sides;
    }
    if (base != "7") return std::nullopt;
    const AnkiType* type = anki_type(card.type);
    if (type == nullptr) return std::nullopt;
    const auto at = [&](std::optional<std::size_t> field) {
      return field && *field < type->keys.size() ? text(type->keys[*field]) : std::string();
    };
    Sides sides{at(type->choice.english), at(type->choice.japanese), at(type->choice.note), {}};
    if (type->data) {
      const auto value = data.find(type->keys[*type->data]);
      if (value != data.end()) sides.card_data = value->second;
    }
    return sides;
  }

 private:
  const AnkiType* anki_type(const std::string& id) {
    if (const auto known = anki_types_.find(id); known != anki_types_.end()) {
      return known->second ? &*known->second : nullptr;
    }
    std::optional<AnkiType>& chosen = anki_types_[id];
    const auto fields = types_.find(id);
    if (fields == types_.end()) return nullptr;
    NoteType notetype;
    AnkiType type;
    for (const auto& [key, name] : fields->second) {
      type.keys.push_back(key);
      notetype.fields.push_back(name);
    }
    // The texts of the facts of this type decide which of Front and Back is the Japanese.
    std::vector<std::vector<std::string>> texts;
    int uncounted = 0;  // counted where the card is read
    for (const std::int64_t fact : facts_of_type_[id]) {
      const auto found = facts_.find(fact);
      if (found == facts_.end()) continue;
      const FactData& data = found->second;
      std::vector<std::string> plain;
      for (const std::string& key : type.keys) {
        const auto value = data.find(key);
        plain.push_back(value != data.end() ? field_text(value->second, &uncounted) : "");
      }
      texts.push_back(std::move(plain));
    }
    const FieldChoiceResult result = choose_fields(notetype, texts, std::nullopt);
    if (!result.choice) return nullptr;
    type.choice = *result.choice;
    const auto data = std::find(notetype.fields.begin(), notetype.fields.end(), kCardDataField);
    if (data != notetype.fields.end()) {
      type.data = static_cast<std::size_t>(data - notetype.fields.begin());
    }
    chosen = std::move(type);
    return &*chosen;
  }

  std::map<std::int64_t, FactData> facts_;
  std::map<std::string, TypeFields> types_;
  std::map<std::string, std::set<std::int64_t>> facts_of_type_;
  std::map<std::string, std::optional<AnkiType>> anki_types_;
};

}  // namespace

bool is_mnemosyne_database(Database& db) {
  return db.has_table("facts") && db.has_table("data_for_fact") && db.has_table("cards") &&
         db.has_table("tags_for_card") && db.has_table("card_types") &&
         db.has_table("global_variables");
}

namespace {

// The card's progress, and for a card of our package not graded since Mnemosyne took it in,
// the progress it had, to the hour.
HeaderRecord header_of(const Card& card, const std::optional<CardData>& kept, bool marked) {
  const bool from_anki = base_type(card.type) == "7";
  const bool imported_rep =
      from_anki && (kept ? reviewed(kept->header) : card.acq_reps >= 1 && card.ret_reps >= 1);
  HeaderRecord header = progress_of(card, marked, imported_rep);
  if (!kept) return header;
  const std::int64_t imported = reviewed(kept->header) ? 1 + kept->header.review_count : 0;
  if (card.acq_reps + card.ret_reps == imported &&
      header.level == as_scheduled(kept->header).level) {
    header.review_count = kept->header.review_count;
    header.level = kept->header.level;
    header.date_stamp = kept->header.date_stamp;
  }
  return header;
}

// What the deck leaves out of the collection.
void tell_left_out(int other_types, int one_sided, int sounds, DeckBuilder& builder) {
  if (other_types > 0) {
    builder.note(0, counted(other_types, "fact") +
                        " of card types with no English and Japanese side (cloze, map, ...) left "
                        "out");
  }
  if (one_sided > 0) {
    builder.note(0, counted(one_sided, "fact") + " with no English or no Japanese left out");
  }
  if (sounds > 0) {
    builder.note(
        0, counted(sounds, "sound reference") + " dropped from the fields: a deck holds text only");
  }
}

}  // namespace

ImportResult import_mnemosyne(Database& db, const MnemosyneImportOptions& options) {
  ImportResult result;
  DeckBuilder builder(result);
  const std::vector<Card> cards = first_cards(db);
  const std::set<std::int64_t> marked = marked_cards(db);
  std::map<std::string, std::set<std::int64_t>> facts_of_type;
  for (const Card& card : cards) facts_of_type[card.type].insert(card.fact);
  SideReader reader(fact_data(db), type_fields(db), std::move(facts_of_type));

  ImportOptions item_options;
  item_options.replace = options.replace;
  item_options.clip = options.clip;
  int sounds = 0;
  int other_types = 0;
  int one_sided = 0;
  for (const Card& card : cards) {
    std::optional<Sides> sides = reader.sides(card, sounds);
    if (!sides) {
      ++other_types;
      continue;
    }
    if (sides->english.empty() || sides->japanese.empty()) {
      ++one_sided;
      continue;
    }
    if (builder.full()) {
      builder.refuse(0, "the collection has more than " + std::to_string(kMaxCards) +
                            " cards with an English and a Japanese side; a deck holds at most " +
                            std::to_string(kMaxCards));
      return result;
    }
    const std::optional<CardData> kept =
        sides->card_data ? read_card_data(*sides->card_data) : std::nullopt;
    HeaderRecord header = header_of(card, kept, marked.count(card.id) != 0);
    header.card_number = builder.number();
    const std::string label = "card " + std::to_string(builder.number() + 1) + " (\"" +
                              beginning(sides->english) + "\"): ";
    TextRecord text;
    if (!read_card_items({sides->english, sides->japanese, sides->note}, kept, item_options, label,
                         builder, text)) {
      builder.count_refused();
      continue;
    }
    builder.add(header, text, 0, label);
  }
  if (!builder.finish(
          " with an English and a Japanese side: the drill programs load no empty deck")) {
    return result;
  }
  tell_left_out(other_types, one_sided, sounds, builder);
  return result;
}

}  // namespace vantro::deck
