#pragma once
// Anki collections and packages made by hand in a test, table by table as Anki's schema has
// them: schema 11 (note types and decks as JSON in the col table) and schema 18 (tables of
// their own, and a zstd-compressed collection beside a dummy one in today's packages).

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zstd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "deck_tool/anki/schema.h"
#include "deck_tool/anki/zip.h"
#include "deck_tool/sqlite/unicase_collation.h"

namespace vantro::deck::test {

struct NotetypeRow {
  std::int64_t id = 0;
  std::string name;
  std::vector<std::string> fields;
  std::vector<std::string> templates = {"Card 1"};
};

struct DeckRow {
  std::int64_t id = 0;
  std::string name;  // with "::" between the parts
  bool filtered = false;
};

struct NoteRow {
  std::int64_t id = 0;
  std::int64_t notetype = 0;
  std::string tags;  // " a b "
  std::vector<std::string> fields;
};

struct CardRow {
  std::int64_t id = 0;
  std::int64_t note = 0;
  std::int64_t deck = 0;
  std::int64_t ord = 0;
  std::int64_t type = 0;   // 0 new, 1 learning, 2 review, 3 relearning
  std::int64_t queue = 0;  // as type, -1 suspended
  std::int64_t due = 0;
  std::int64_t interval = 0;
  std::int64_t reps = 0;
  std::int64_t home_deck = 0;  // odid, for a card in a filtered deck
  std::int64_t home_due = 0;   // odue
  std::int64_t modified = 0;
};

struct RevlogRow {
  std::int64_t id = 0;  // milliseconds of the answer
  std::int64_t card = 0;
  std::int64_t ease = 3;  // 0 for a manual reschedule
  std::int64_t interval = 0;
  std::int64_t type = 1;
};

struct CollectionRows {
  int schema = 11;  // 11 or 18
  std::int64_t created = 0;
  std::vector<NotetypeRow> notetypes;
  std::vector<DeckRow> decks;
  std::vector<NoteRow> notes;
  std::vector<CardRow> cards;
  std::vector<RevlogRow> revlog;
  std::string after;  // SQL run last: what another writer's collection holds
};

// What Anki's upgrades from schema 11 to 18 make of it: deck options, settings and tags in
// tables (14), note types, their fields and templates and decks in tables (15), tags that keep
// their collapsed state (17), graves keyed (18); each name in the collation Anki registers, and
// every index the upgrades create.
inline constexpr const char* kSchema18Upgrade = R"(
CREATE TABLE deck_config (
  id integer PRIMARY KEY NOT NULL, name text NOT NULL COLLATE unicase,
  mtime_secs integer NOT NULL, usn integer NOT NULL, config blob NOT NULL);
CREATE TABLE config (
  KEY text NOT NULL PRIMARY KEY, usn integer NOT NULL, mtime_secs integer NOT NULL,
  val blob NOT NULL) without rowid;
CREATE TABLE fields (
  ntid integer NOT NULL, ord integer NOT NULL, name text NOT NULL COLLATE unicase,
  config blob NOT NULL, PRIMARY KEY (ntid, ord)) without rowid;
CREATE UNIQUE INDEX idx_fields_name_ntid ON fields (name, ntid);
CREATE TABLE templates (
  ntid integer NOT NULL, ord integer NOT NULL, name text NOT NULL COLLATE unicase,
  mtime_secs integer NOT NULL, usn integer NOT NULL, config blob NOT NULL,
  PRIMARY KEY (ntid, ord)) without rowid;
CREATE UNIQUE INDEX idx_templates_name_ntid ON templates (name, ntid);
CREATE INDEX idx_templates_usn ON templates (usn);
CREATE TABLE notetypes (
  id integer NOT NULL PRIMARY KEY, name text NOT NULL COLLATE unicase,
  mtime_secs integer NOT NULL, usn integer NOT NULL, config blob NOT NULL);
CREATE UNIQUE INDEX idx_notetypes_name ON notetypes (name);
CREATE INDEX idx_notetypes_usn ON notetypes (usn);
CREATE TABLE decks (
  id integer PRIMARY KEY NOT NULL, name text NOT NULL COLLATE unicase,
  mtime_secs integer NOT NULL, usn integer NOT NULL, common blob NOT NULL,
  kind blob NOT NULL);
CREATE UNIQUE INDEX idx_decks_name ON decks (name);
CREATE INDEX idx_notes_mid ON notes (mid);
CREATE INDEX idx_cards_odid ON cards (odid) WHERE odid != 0;
CREATE TABLE tags (
  tag text NOT NULL PRIMARY KEY COLLATE unicase, usn integer NOT NULL,
  collapsed boolean NOT NULL, config blob NULL) without rowid;
DROP TABLE graves;
CREATE TABLE graves (
  oid integer NOT NULL, type integer NOT NULL, usn integer NOT NULL,
  PRIMARY KEY (oid, type)) WITHOUT ROWID;
CREATE INDEX idx_graves_pending ON graves (usn);
)";

// A protocol buffer message written field by field, as Anki's blobs and package entries are.
class Proto {
 public:
  Proto& varint(std::uint32_t field, std::uint64_t value) {
    put(std::uint64_t{field} << 3);
    put(value);
    return *this;
  }
  Proto& bytes(std::uint32_t field, const std::string& value) {
    put((std::uint64_t{field} << 3) | 2);
    put(value.size());
    bytes_ += value;
    return *this;
  }
  Proto& message(std::uint32_t field, const Proto& inner) { return bytes(field, inner.str()); }
  // Repeated floats, packed as proto3 writes them.
  Proto& floats(std::uint32_t field, const std::vector<float>& values) {
    std::string packed;
    for (const float value : values) packed += float_bytes(value);
    return bytes(field, packed);
  }
  Proto& float32(std::uint32_t field, float value) {
    put((std::uint64_t{field} << 3) | 5);
    bytes_ += float_bytes(value);
    return *this;
  }
  const std::string& str() const { return bytes_; }

 private:
  void put(std::uint64_t value) {
    for (; value >= 0x80; value >>= 7) bytes_ += static_cast<char>((value & 0x7F) | 0x80);
    bytes_ += static_cast<char>(value);
  }
  static std::string float_bytes(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
    return out;
  }
  std::string bytes_;
};

// Runs `sql` with `values` bound in order (integers or text), expecting no rows.
class Sql {
 public:
  Sql() {
    EXPECT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    EXPECT_EQ(register_unicase_collation(db_), SQLITE_OK);
  }
  // The database file `bytes` hold, to be read and changed.
  explicit Sql(const std::string& bytes) : Sql() {
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), copy);
    EXPECT_EQ(sqlite3_deserialize(db_, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                                  static_cast<sqlite3_int64>(bytes.size()),
                                  SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE),
              SQLITE_OK);
  }
  ~Sql() { sqlite3_close(db_); }
  Sql(const Sql&) = delete;
  Sql& operator=(const Sql&) = delete;

  // A collation or a function of one argument that the reader will not have, as another
  // program's database may use one.
  void collation(const char* name) {
    const auto bytewise = [](void*, int a_size, const void* a, int b_size, const void* b) {
      const int order = std::memcmp(a, b, static_cast<std::size_t>(std::min(a_size, b_size)));
      return order != 0 ? order : a_size - b_size;
    };
    EXPECT_EQ(sqlite3_create_collation(db_, name, SQLITE_UTF8, nullptr, bytewise), SQLITE_OK);
  }
  void function(const char* name) {
    const auto same = [](sqlite3_context* context, int, sqlite3_value** values) {
      sqlite3_result_value(context, values[0]);
    };
    EXPECT_EQ(sqlite3_create_function(db_, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      same, nullptr, nullptr),
              SQLITE_OK);
  }

  void script(const char* sql) {
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
  }

  struct Blob {
    std::string bytes;
  };
  using Value = std::variant<std::int64_t, std::string, Blob>;
  void row(const char* sql, const std::vector<Value>& values) {
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int at = static_cast<int>(i + 1);
      if (const auto* n = std::get_if<std::int64_t>(&values[i])) {
        sqlite3_bind_int64(statement, at, *n);
      } else if (const auto* blob = std::get_if<Blob>(&values[i])) {
        sqlite3_bind_blob(statement, at, blob->bytes.data(), static_cast<int>(blob->bytes.size()),
                          SQLITE_TRANSIENT);
      } else {
        const std::string& text = std::get<std::string>(values[i]);
        sqlite3_bind_text(statement, at, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
      }
    }
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
  }

  // The rows of a query as the sqlite3 shell prints them: "|" between values, a line a row.
  std::string query(const char* sql) {
    std::string out;
    const auto add = [](void* text, int columns, char** values, char**) {
      auto& o = *static_cast<std::string*>(text);
      for (int i = 0; i < columns; ++i) {
        if (i > 0) o += '|';
        o += values[i] != nullptr ? values[i] : "";
      }
      o += '\n';
      return 0;
    };
    EXPECT_EQ(sqlite3_exec(db_, sql, add, &out, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    return out;
  }

  std::string bytes() {
    sqlite3_int64 size = 0;
    unsigned char* data = sqlite3_serialize(db_, "main", &size, 0);
    std::string out(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
    sqlite3_free(data);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

// The blobs of schema 18, with the options Anki gives a new Basic note type and the Default
// deck and its options.
inline std::string notetype_config(const NotetypeRow& notetype) {
  Proto config;
  config.bytes(3, ".card { font-family: arial; font-size: 20px; }")
      .bytes(5, "\\documentclass[12pt]{article}")
      .bytes(6, "\\end{document}");
  for (std::size_t ord = 0; ord < notetype.templates.size(); ++ord) {
    config.message(8, Proto().varint(1, ord).varint(2, 1).bytes(3, std::string(1, '\0')));
  }
  return config.varint(9, 1).str();
}

inline std::string field_config() { return Proto().bytes(3, "Arial").varint(4, 20).str(); }

inline std::string template_config(const NotetypeRow& notetype, std::size_t ord) {
  const std::string front = "{{" + notetype.fields.at(ord % notetype.fields.size()) + "}}";
  const std::string back = "{{" + notetype.fields.at((ord + 1) % notetype.fields.size()) + "}}";
  return Proto().bytes(1, front).bytes(2, "{{FrontSide}}<hr id=answer>" + back).str();
}

// A deck's kind: a normal deck with its options, or a filtered deck with its search.
inline std::string deck_kind(const DeckRow& deck) {
  if (!deck.filtered) return Proto().message(1, Proto().varint(1, 1)).str();
  const Proto search = Proto().bytes(1, "deck:current is:due").varint(2, 100).varint(3, 6);
  return Proto().message(2, Proto().varint(1, 1).message(2, search)).str();
}

inline std::string deck_options() {
  return Proto()
      .floats(1, {1.0F, 10.0F})
      .floats(2, {10.0F})
      .varint(9, 20)
      .varint(10, 200)
      .float32(11, 2.5F)
      .float32(12, 1.3F)
      .float32(13, 1.2F)
      .float32(15, 1.0F)
      .varint(16, 36500)
      .varint(17, 1)
      .varint(18, 1)
      .varint(19, 4)
      .str();
}

// Deck names in the table separate their parts with 0x1F where Anki shows "::".
inline std::string native_deck_name(const std::string& name) {
  std::string native;
  for (std::size_t at = 0; at < name.size(); ++at) {
    if (name.compare(at, 2, "::") == 0) {
      native += '\x1f';
      ++at;
    } else {
      native += name[at];
    }
  }
  return native;
}

inline void write_schema18_tables(Sql& sql, const CollectionRows& rows) {
  for (const NotetypeRow& notetype : rows.notetypes) {
    sql.row("INSERT INTO notetypes VALUES (?, ?, 0, 0, ?)",
            {notetype.id, notetype.name, Sql::Blob{notetype_config(notetype)}});
    for (std::size_t i = 0; i < notetype.fields.size(); ++i) {
      sql.row("INSERT INTO fields VALUES (?, ?, ?, ?)",
              {notetype.id, static_cast<std::int64_t>(i), notetype.fields[i],
               Sql::Blob{field_config()}});
    }
    for (std::size_t i = 0; i < notetype.templates.size(); ++i) {
      sql.row("INSERT INTO templates VALUES (?, ?, ?, 0, 0, ?)",
              {notetype.id, static_cast<std::int64_t>(i), notetype.templates[i],
               Sql::Blob{template_config(notetype, i)}});
    }
  }
  for (const DeckRow& deck : rows.decks) {
    sql.row("INSERT INTO decks VALUES (?, ?, 0, 0, ?, ?)",
            {deck.id, native_deck_name(deck.name), Sql::Blob{}, Sql::Blob{deck_kind(deck)}});
  }
  sql.row("INSERT INTO deck_config VALUES (1, 'Default', 0, 0, ?)", {Sql::Blob{deck_options()}});
  for (const auto& [key, value] :
       std::vector<std::pair<std::string, std::string>>{{"activeDecks", "[1]"},
                                                        {"curDeck", "1"},
                                                        {"nextPos", "1"},
                                                        {"sortType", "\"noteFld\""}}) {
    sql.row("INSERT INTO config VALUES (?, 0, 0, ?)", {key, Sql::Blob{value}});
  }
  // Tags differing only in case are one tag to Anki.
  for (const NoteRow& note : rows.notes) {
    std::size_t at = 0;
    while ((at = note.tags.find_first_not_of(' ', at)) != std::string::npos) {
      const std::size_t end = std::min(note.tags.find(' ', at), note.tags.size());
      sql.row("INSERT OR IGNORE INTO tags VALUES (?, 0, 0, NULL)",
              {note.tags.substr(at, end - at)});
      at = end;
    }
  }
}

inline std::string schema11_json(const CollectionRows& rows, bool decks) {
  using Json = nlohmann::json;
  Json out = Json::object();
  if (decks) {
    for (const DeckRow& deck : rows.decks) {
      out[std::to_string(deck.id)] = {
          {"id", deck.id}, {"name", deck.name}, {"dyn", deck.filtered ? 1 : 0}};
    }
    return out.dump();
  }
  for (const NotetypeRow& notetype : rows.notetypes) {
    Json fields = Json::array();
    for (std::size_t i = 0; i < notetype.fields.size(); ++i) {
      fields.push_back({{"name", notetype.fields[i]},
                        {"ord", i},
                        {"sticky", false},
                        {"rtl", false},
                        {"font", "Arial"},
                        {"size", 20}});
    }
    out[std::to_string(notetype.id)] = {
        {"id", notetype.id}, {"name", notetype.name}, {"type", 0}, {"flds", fields}};
  }
  return out.dump();
}

// The database file of a collection of these rows.
inline std::string collection_file(const CollectionRows& rows) {
  Sql sql;
  sql.script(kSchema11);
  const bool json = rows.schema == 11;
  if (json) {
    sql.row("INSERT INTO col VALUES (1, ?, 0, 0, 11, 0, 0, 0, '{}', ?, ?, '{}', '{}')",
            {rows.created, schema11_json(rows, false), schema11_json(rows, true)});
  } else {
    sql.script(kSchema18Upgrade);
    write_schema18_tables(sql, rows);
    sql.row("INSERT INTO col VALUES (1, ?, 0, 0, ?, 0, 0, 0, '', '', '', '', '')",
            {rows.created, std::int64_t{rows.schema}});
  }
  for (const NoteRow& note : rows.notes) {
    std::string flds;
    for (std::size_t i = 0; i < note.fields.size(); ++i) {
      if (i > 0) flds += '\x1f';
      flds += note.fields[i];
    }
    sql.row("INSERT INTO notes VALUES (?, 'g' || ?, ?, 0, 0, ?, ?, '', 0, 0, '')",
            {note.id, note.id, note.notetype, note.tags, flds});
  }
  for (const CardRow& card : rows.cards) {
    sql.row("INSERT INTO cards VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 2500, ?, 0, 0, ?, ?, 0, '')",
            {card.id, card.note, card.deck, card.ord, card.modified, card.type, card.queue,
             card.due, card.interval, card.reps, card.home_due, card.home_deck});
  }
  for (const RevlogRow& entry : rows.revlog) {
    sql.row("INSERT INTO revlog VALUES (?, ?, 0, ?, ?, 0, 2500, 6000, ?)",
            {entry.id, entry.card, entry.ease, entry.interval, entry.type});
  }
  if (!rows.after.empty()) sql.script(rows.after.c_str());
  // Anki's upgrade to schema 15 ends in ANALYZE: its statistics name the collated indexes too.
  if (!json) sql.script("ANALYZE");
  return sql.bytes();
}

inline std::string zstd_compressed(const std::string& bytes) {
  std::string out(ZSTD_compressBound(bytes.size()), '\0');
  const std::size_t size = ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), 3);
  EXPECT_FALSE(ZSTD_isError(size));
  out.resize(size);
  return out;
}

inline std::string zip_of(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<ZipEntry> entries;
  for (const auto& [name, bytes] : files) entries.push_back({name, bytes});
  return write_zip(entries, 1797775200);
}

// A package's meta entry: 1 and 2 for the older forms, 3 for today's.
inline std::string package_meta(std::uint64_t version) { return Proto().varint(1, version).str(); }

// The media list of today's packages: the n-th file, in the entry named n, by name, size and a
// SHA-1 (not checked by the reader), compressed.
inline std::string media_entries(const std::vector<std::string>& names) {
  Proto list;
  for (const std::string& name : names) {
    list.message(1, Proto().bytes(1, name).varint(2, 6).bytes(3, std::string(20, '\x5a')));
  }
  return zstd_compressed(list.str());
}

// The media list of older packages.
inline std::string legacy_media_map(const std::vector<std::string>& names) {
  nlohmann::json map = nlohmann::json::object();
  for (std::size_t i = 0; i < names.size(); ++i) map[std::to_string(i)] = names[i];
  return map.dump();
}

// The collection.anki2 that a package of today's form holds for older versions of Anki: one
// note that asks to update.
inline std::string too_new_dummy_collection() {
  CollectionRows rows;
  rows.created = 1735657200;
  rows.notetypes = {{1, "Basic", {"Front", "Back"}}};
  rows.decks = {{1, "Default"}};
  rows.notes = {{1, 1, "", {"Please update to the latest Anki version, then import again.", ""}}};
  rows.cards = {{.id = 1, .note = 1, .deck = 1}};
  return collection_file(rows);
}

// A package in the form Anki 2.1.50 and later write by default, for a deck (.apkg) or a whole
// collection (.colpkg): meta, the collection compressed (in WAL mode, as Anki keeps it), the
// dummy, each media file compressed under its number, and the media list.
inline std::string todays_package(const CollectionRows& rows,
                                  const std::vector<std::string>& media = {}) {
  std::string collection = collection_file(rows);
  collection[18] = collection[19] = 2;
  std::vector<std::pair<std::string, std::string>> files = {
      {"meta", package_meta(3)},
      {"collection.anki21b", zstd_compressed(collection)},
      {"collection.anki2", too_new_dummy_collection()}};
  for (std::size_t i = 0; i < media.size(); ++i) {
    files.emplace_back(std::to_string(i), zstd_compressed("ID3..."));
  }
  files.emplace_back("media", media_entries(media));
  return zip_of(files);
}

}  // namespace vantro::deck::test
