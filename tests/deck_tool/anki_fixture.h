#pragma once
// Anki collections and packages made by hand in a test, table by table as Anki's schema has
// them: schema 11 (note types and decks as JSON in the col table) and schema 18 (tables of
// their own, and a zstd-compressed collection beside a dummy one in today's packages).

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zstd.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "deck_tool/anki_schema.h"
#include "deck_tool/anki_zip.h"

namespace vantro::deck::test {

struct NotetypeRow {
  std::int64_t id = 0;
  std::string name;
  std::vector<std::string> fields;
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
};

// What schema 18 changes of schema 11, as Anki's upgrades do: graves keyed, and the note types,
// their fields and templates, decks, deck options, settings and tags in tables of their own.
inline constexpr const char* kSchema18Upgrade = R"(
DROP TABLE graves;
CREATE TABLE graves (
  oid integer NOT NULL, type integer NOT NULL, usn integer NOT NULL,
  PRIMARY KEY (oid, type)) WITHOUT ROWID;
CREATE TABLE deck_config (
  id integer PRIMARY KEY NOT NULL, name text NOT NULL, mtime_secs integer NOT NULL,
  usn integer NOT NULL, config blob NOT NULL);
CREATE TABLE config (
  key text NOT NULL PRIMARY KEY, usn integer NOT NULL, mtime_secs integer NOT NULL,
  val blob NOT NULL) WITHOUT ROWID;
CREATE TABLE fields (
  ntid integer NOT NULL, ord integer NOT NULL, name text NOT NULL, config blob NOT NULL,
  PRIMARY KEY (ntid, ord)) WITHOUT ROWID;
CREATE TABLE templates (
  ntid integer NOT NULL, ord integer NOT NULL, name text NOT NULL, mtime_secs integer NOT NULL,
  usn integer NOT NULL, config blob NOT NULL, PRIMARY KEY (ntid, ord)) WITHOUT ROWID;
CREATE TABLE notetypes (
  id integer NOT NULL PRIMARY KEY, name text NOT NULL, mtime_secs integer NOT NULL,
  usn integer NOT NULL, config blob NOT NULL);
CREATE TABLE decks (
  id integer PRIMARY KEY NOT NULL, name text NOT NULL, mtime_secs integer NOT NULL,
  usn integer NOT NULL, common blob NOT NULL, kind blob NOT NULL);
CREATE TABLE tags (
  tag text NOT NULL PRIMARY KEY, usn integer NOT NULL, collapsed boolean NOT NULL,
  config blob NULL) WITHOUT ROWID;
)";

// Runs `sql` with `values` bound in order (integers or text), expecting no rows.
class Sql {
 public:
  Sql() { EXPECT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK); }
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

  void script(const char* sql) {
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
  }

  using Value = std::variant<std::int64_t, std::string>;
  void row(const char* sql, const std::vector<Value>& values) {
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int at = static_cast<int>(i + 1);
      if (const auto* n = std::get_if<std::int64_t>(&values[i])) {
        sqlite3_bind_int64(statement, at, *n);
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

// The database file of a collection of these rows.
inline std::string collection_file(const CollectionRows& rows) {
  using Json = nlohmann::json;
  Sql sql;
  sql.script(kSchema11);
  if (rows.schema == 18) sql.script(kSchema18Upgrade);
  Json models = Json::object();
  Json decks = Json::object();
  for (const NotetypeRow& notetype : rows.notetypes) {
    Json fields = Json::array();
    for (std::size_t i = 0; i < notetype.fields.size(); ++i) {
      fields.push_back({{"name", notetype.fields[i]},
                        {"ord", i},
                        {"sticky", false},
                        {"rtl", false},
                        {"font", "Arial"},
                        {"size", 20}});
      if (rows.schema == 18) {
        sql.row("INSERT INTO fields VALUES (?, ?, ?, '')",
                {notetype.id, static_cast<std::int64_t>(i), notetype.fields[i]});
      }
    }
    models[std::to_string(notetype.id)] = {
        {"id", notetype.id}, {"name", notetype.name}, {"type", 0}, {"flds", fields}};
    if (rows.schema == 18) {
      sql.row("INSERT INTO notetypes VALUES (?, ?, 0, 0, '')", {notetype.id, notetype.name});
    }
  }
  for (const DeckRow& deck : rows.decks) {
    decks[std::to_string(deck.id)] = {
        {"id", deck.id}, {"name", deck.name}, {"dyn", deck.filtered ? 1 : 0}};
    if (rows.schema == 18) {
      std::string native;
      for (std::size_t at = 0; at < deck.name.size(); ++at) {
        if (deck.name.compare(at, 2, "::") == 0) {
          native += '\x1f';
          ++at;
        } else {
          native += deck.name[at];
        }
      }
      sql.row("INSERT INTO decks VALUES (?, ?, 0, 0, '', '')", {deck.id, native});
    }
  }
  const bool json = rows.schema == 11;
  sql.row("INSERT INTO col VALUES (1, ?, 0, 0, ?, 0, 0, 0, '{}', ?, ?, '{}', '{}')",
          {rows.created, std::int64_t{rows.schema}, json ? models.dump() : std::string(),
           json ? decks.dump() : std::string()});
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

}  // namespace vantro::deck::test
