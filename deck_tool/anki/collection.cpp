#include "deck_tool/anki/collection.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "deck_tool/model/deck_error.h"
#include "deck_tool/sqlite/database.h"

namespace vantro::deck {

namespace {

using Json = nlohmann::json;

Json parse_json(const std::string& text, const char* what) {
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    throw DeckError(std::string("the collection's ") + what + " are no JSON object");
  }
  return json;
}

std::optional<std::int64_t> number_in(const std::string& text) {
  try {
    return std::stoll(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::int64_t json_id(const Json& value, const std::string& key) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) return static_cast<std::int64_t>(value.get<std::uint64_t>());
  if (value.is_string()) {
    if (const std::optional<std::int64_t> id = number_in(value.get<std::string>())) return *id;
  }
  return number_in(key).value_or(0);
}

std::string json_text(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Schema 11: the note types as the JSON of col.models, each with its "flds" in "ord" order.
std::vector<AnkiNotetype> notetypes_from_json(const std::string& text) {
  std::vector<AnkiNotetype> out;
  const Json models = parse_json(text, "note types");
  for (const auto& [key, model] : models.items()) {
    if (!model.is_object()) continue;
    AnkiNotetype notetype;
    notetype.id = json_id(model.value("id", Json()), key);
    notetype.name = json_text(model, "name");
    std::vector<std::pair<std::int64_t, std::string>> fields;
    if (const auto flds = model.find("flds"); flds != model.end() && flds->is_array()) {
      for (const Json& field : *flds) {
        if (!field.is_object()) continue;
        const auto ord = field.find("ord");
        const std::int64_t at = ord != field.end() && ord->is_number_integer()
                                    ? ord->get<std::int64_t>()
                                    : static_cast<std::int64_t>(fields.size());
        fields.emplace_back(at, json_text(field, "name"));
      }
    }
    std::stable_sort(fields.begin(), fields.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& field : fields) notetype.fields.push_back(std::move(field.second));
    out.push_back(std::move(notetype));
  }
  return out;
}

std::vector<AnkiDeck> decks_from_json(const std::string& text) {
  std::vector<AnkiDeck> out;
  const Json decks = parse_json(text, "decks");
  for (const auto& [key, deck] : decks.items()) {
    if (!deck.is_object()) continue;
    out.push_back({json_id(deck.value("id", Json()), key), json_text(deck, "name")});
  }
  return out;
}

// Schema 15 and later: the note types and their fields in tables.
std::vector<AnkiNotetype> notetypes_from_tables(sqlite::Database& db) {
  std::vector<AnkiNotetype> out;
  std::map<std::int64_t, std::size_t> index;
  sqlite::Statement notetypes(db, "SELECT id, name FROM notetypes ORDER BY id");
  while (notetypes.step()) {
    index[notetypes.integer("id")] = out.size();
    AnkiNotetype notetype;
    notetype.id = notetypes.integer("id");
    notetype.name = notetypes.text("name");
    out.push_back(std::move(notetype));
  }
  sqlite::Statement fields(db, "SELECT ntid, name FROM fields ORDER BY ntid, ord");
  while (fields.step()) {
    const auto found = index.find(fields.integer("ntid"));
    if (found != index.end()) out[found->second].fields.push_back(fields.text("name"));
  }
  return out;
}

std::vector<AnkiDeck> decks_from_table(sqlite::Database& db) {
  std::vector<AnkiDeck> out;
  sqlite::Statement decks(db, "SELECT id, name FROM decks ORDER BY id");
  while (decks.step()) {
    // The table separates the parts of a name with 0x1F where Anki shows "::".
    std::string name = decks.text("name");
    std::string shown;
    for (const char c : name) {
      if (c == '\x1f') {
        shown += "::";
      } else {
        shown += c;
      }
    }
    out.push_back({decks.integer("id"), std::move(shown)});
  }
  return out;
}

std::vector<std::string> split_tags(const std::string& text) {
  std::vector<std::string> tags;
  std::string tag;
  for (const char c : text + " ") {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (!tag.empty()) tags.push_back(std::move(tag));
      tag.clear();
    } else {
      tag += c;
    }
  }
  return tags;
}

// A whole number of a setting, as JSON holds it; nothing for null or anything else.
std::optional<std::int64_t> setting_number(const Json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

// Schema 11 keeps the settings as one JSON object in col.conf; later schemas keep each as JSON
// in the config table. An offset of a day or more is no offset, as Anki takes it.
void read_day_settings(sqlite::Database& db, const std::string& conf, AnkiCollection& collection) {
  std::optional<std::int64_t> offset;
  std::optional<std::int64_t> rollover;
  if (db.has_table("config")) {
    sqlite::Statement config(
        db, "SELECT key, val FROM config WHERE key IN ('creationOffset', 'rollover')");
    while (config.step()) {
      (config.text("key") == "rollover" ? rollover : offset) =
          setting_number(Json::parse(config.text("val"), nullptr, false));
    }
  } else if (const Json json = Json::parse(conf, nullptr, false); json.is_object()) {
    offset = setting_number(json.value("creationOffset", Json()));
    rollover = setting_number(json.value("rollover", Json()));
  }
  constexpr std::int64_t kMinutesPerDay = 1440;
  if (offset && *offset > -kMinutesPerDay && *offset < kMinutesPerDay) {
    collection.creation_offset = offset;
  }
  if (rollover && *rollover >= 0) collection.rollover = std::min<std::int64_t>(*rollover, 23);
}

}  // namespace

std::vector<std::string> split_fields(const std::string& flds) {
  std::vector<std::string> fields(1);
  for (const char c : flds) {
    if (c == '\x1f') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

AnkiCollection read_collection(sqlite::Database& db) {
  for (const char* table : {"col", "notes", "cards", "revlog"}) {
    if (!db.has_table(table)) {
      throw DeckError(std::string("the collection has no table ") + table +
                      ": it is no Anki collection");
    }
  }
  AnkiCollection collection;
  std::string models;
  std::string decks;
  {
    sqlite::Statement col(db, "SELECT crt, models, decks, conf FROM col");
    if (!col.step()) throw DeckError("the collection's col table is empty");
    collection.created = col.integer("crt");
    models = col.text("models");
    decks = col.text("decks");
    read_day_settings(db, col.text("conf"), collection);
  }
  const bool tables = db.has_table("notetypes") && db.has_table("fields");
  collection.notetypes = tables ? notetypes_from_tables(db) : notetypes_from_json(models);
  collection.decks = db.has_table("decks") ? decks_from_table(db) : decks_from_json(decks);

  sqlite::Statement notes(db, "SELECT id, mid, tags, flds FROM notes ORDER BY id");
  while (notes.step()) {
    collection.notes.push_back({notes.integer("id"), notes.integer("mid"),
                                split_tags(notes.text("tags")), split_fields(notes.text("flds")),
                                notes.is_null("flds")});
  }

  // Entries of rescheduling and of cram sessions have no ease of 1 to 4, and are no answers.
  std::map<std::int64_t, std::vector<AnkiAnswer>> answers_of;
  sqlite::Statement answers(db,
                            "SELECT cid, id, ease, ivl, lastIvl, time FROM revlog "
                            "WHERE ease BETWEEN 1 AND 4 ORDER BY cid, id");
  while (answers.step()) {
    answers_of[answers.integer("cid")].push_back(
        {answers.integer("id"), answers.integer("ease"), answers.integer("ivl"),
         answers.integer("lastIvl"), answers.integer("time")});
  }

  // A card in a filtered deck keeps its home deck and its own due day in odid and odue.
  sqlite::Statement cards(
      db,
      "SELECT id, nid, CASE WHEN odid != 0 THEN odid ELSE did END AS home, ord, mod, "
      "type, queue, CASE WHEN odid != 0 AND odue != 0 THEN odue ELSE due END AS home_due, "
      "ivl, reps FROM cards ORDER BY nid, ord, id");
  while (cards.step()) {
    AnkiCard card;
    card.id = cards.integer("id");
    card.note = cards.integer("nid");
    card.deck = cards.integer("home");
    card.ord = cards.integer("ord");
    card.modified = cards.integer("mod");
    card.type = cards.integer("type");
    card.queue = cards.integer("queue");
    card.due = cards.integer("home_due");
    card.interval = cards.integer("ivl");
    card.reps = cards.integer("reps");
    if (auto found = answers_of.find(card.id); found != answers_of.end()) {
      // Revlog ids are the milliseconds of the answer.
      card.last_answer = found->second.back().id / 1000;
      card.answers = std::move(found->second);
    }
    collection.cards.push_back(card);
  }
  return collection;
}

}  // namespace vantro::deck
