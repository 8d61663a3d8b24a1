// Mnemosyne's own database read back: small collections built here with the tables Mnemosyne 2
// creates, one card type and one state of progress a case.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "card_format/history_line.h"
#include "deck_tool/mnemosyne/database.h"
#include "deck_tool/model/card_note.h"
#include "deck_tool/model/deck_error.h"
#include "deck_tool/sqlite/database.h"
#include "platform/file_system.h"
#include "records/date_stamp.h"
#include "tests/deck_tool/anki_fixture.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck {
namespace {

using test::card_line;
using test::cp932;
using test::kNewCard;
using test::kNow;
using test::Outcome;
using test::read_file;
using test::run_tool;
using test::ScopedTimeZone;
using test::TempDir;
using test::write_file;

// The tables Mnemosyne 2 keeps a collection in, as its SQLite database module creates them
// (the columns of pregenerated question and answer left out, as it may).
constexpr const char* kSchema = R"(
create table facts(_id integer primary key, id text, extra_data text default "");
create table data_for_fact(_fact_id integer, key text, value text);
create table cards(_id integer primary key, id text, card_type_id text, _fact_id integer,
  fact_view_id text, grade integer, next_rep integer, last_rep integer, easiness real,
  acq_reps integer, ret_reps integer, lapses integer, acq_reps_since_lapse integer,
  ret_reps_since_lapse integer, creation_time integer, modification_time integer,
  extra_data text default "", scheduler_data integer default 0, active boolean default 1);
create table tags(_id integer primary key, id text, name text, extra_data text default "");
create table tags_for_card(_card_id integer, _tag_id integer);
create table global_variables(key text, value text);
create table card_types(id text primary key, name text, fact_keys_and_names text,
  unique_fact_keys text, required_fact_keys text, fact_view_ids text, keyboard_shortcuts text,
  extra_data text default "");
insert into global_variables values ('version', 'Mnemosyne SQL 1.0');
insert into tags values (1, '__UNTAGGED__', '__UNTAGGED__', '');
insert into tags values (2, 'marked', 'marked', '');
-- The card type Mnemosyne's Anki importer makes of this tool's note type.
insert into card_types values ('7::1735689600000', 'vantro', '[(''0'', ''English''), (''1'', ''Japanese''), (''2'', ''Note''), (''3'', ''vantro-deck'')]', '[]', '[]', '[''7::1735689600000.0'']', '{}', '');
)";

// One fact and the single card write_collection makes of it. The defaults describe a card never
// graded: -1 for the grade and both times, and no repetitions. The cases fill the struct by
// position, so a member added in the middle would shift their values.
struct Fact {
  std::string type;  // card type id
  std::vector<std::pair<std::string, std::string>> data;
  std::int64_t grade = -1;
  std::int64_t next_rep = -1;
  std::int64_t last_rep = -1;
  std::int64_t acq_reps = 0;
  std::int64_t ret_reps = 0;
  // Picks the card's tag row: true links it to tag 2, 'marked', and false to tag 1,
  // '__UNTAGGED__', the two rows kSchema inserts.
  bool marked = false;
};

// Takes several statements in one string, which the schema needs. The ASSERT returns from this
// helper alone: a failure marks the test failed, but the caller still goes on to its next
// statement.
void exec(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << message;
}

// Doubles each single quote, SQL's way of writing one inside a literal: it's becomes 'it''s'. The
// values are joined into the statement's text, not bound as parameters, so a quote left single
// would end the literal early.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// Facts and cards are both numbered from 1 in the order given, and the tests expect the imported
// deck in that order. The path must not hold these tables yet, since the schema's create
// statements fail on a table that exists.
void write_collection(const std::filesystem::path& path, const std::vector<Fact>& facts) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // One transaction around the schema and the rows, so SQLite does not commit, and sync the file,
  // after each statement.
  exec(db, "begin");
  exec(db, kSchema);
  for (std::size_t i = 0; i < facts.size(); ++i) {
    const Fact& f = facts[i];
    const std::string id = std::to_string(i + 1);
    exec(db, "insert into facts(_id, id) values (" + id + ", 'f" + id + "')");
    for (const auto& [key, value] : f.data) {
      exec(db, "insert into data_for_fact values (" + id + ", " + quoted(key) + ", " +
                   quoted(value) + ")");
    }
    // The card shares its fact's number, and its view id is the card type with .1 added, so type 3
    // gives 3.1. Columns left out here take the schema's defaults, active = 1 among them, or null.
    exec(db,
         "insert into cards(_id, id, card_type_id, _fact_id, fact_view_id, grade, next_rep, "
         "last_rep, acq_reps, ret_reps) values (" +
             id + ", 'c" + id + "', " + quoted(f.type) + ", " + id + ", " + quoted(f.type + ".1") +
             ", " + std::to_string(f.grade) + ", " + std::to_string(f.next_rep) + ", " +
             std::to_string(f.last_rep) + ", " + std::to_string(f.acq_reps) + ", " +
             std::to_string(f.ret_reps) + ")");
    exec(db, "insert into tags_for_card values (" + id + ", " + (f.marked ? "2" : "1") + ")");
  }
  exec(db, "commit");
  sqlite3_close(db);
}

// Detection is checked with EXPECT, so a collection that is not recognised is reported and the
// import is still tried. The empty second argument leaves the import's options at their defaults.
ImportResult imported(const std::filesystem::path& path) {
  sqlite::Database db = sqlite::Database::open_file(path.string());
  EXPECT_TRUE(is_mnemosyne_database(db));
  return import_mnemosyne(db, {});
}

constexpr std::int64_t kDay = 86400;
// kNow is 23:00 on 2026-12-20 in Japan; Mnemosyne's scheduler gives the day a card falls due
// as midnight UTC of that local date.
constexpr std::int64_t kDec20Utc = 1797724800;

// The status part of a history line, padded as the deck pads it, because the tests compare whole
// lines byte for byte: 4 reviews are written T[  4]. Marker 1 is a marked card, 2 one that is not.
std::string status(int marker, int reviews, int level, std::uint32_t stamp) {
  char text[40];
  std::snprintf(text, sizeof text, "M[%d]T[%3d]L[%d]D[%5u]", marker, reviews, level, stamp);
  return text;
}

// Each case is imported from a database of its own and its deck compared as bytes. The zone is set
// first because due days are counted between local dates.
TEST(MnemosyneDatabase, EachCardTypeComesBackWithItsSidesAndProgress) {
  ScopedTimeZone zone("JST-9");
  const std::uint32_t now = date_stamp_at(kNow);
  // A card of this tool's package, reviewed 4 times, last at level 3 (7 days).
  HeaderRecord header;
  header.marker = kNotMarked;
  header.review_count = 4;
  header.level = 3;
  header.date_stamp = date_stamp_at(kNow - 30 * kDay);
  TextRecord text;
  clip_copy(cp932("（名）"), text.item1);
  clip_copy(cp932("犬"), text.item2);
  clip_copy("dog", text.item3);
  // The card's own line data, which the package carries in the note's field 3. With it the import
  // can give back the old date stamp, which Mnemosyne's last_rep, five hours earlier in the case
  // below, would not yield.
  const std::string ours = card_data(header, text);
  // acq includes the one repetition the importer adds. So acq 1 and ret 4 are the 4 reviews the
  // header already has, nothing graded since, while acq 1 and ret 6 are 6 reviews, two of them
  // new.
  const auto from_package = [&](std::int64_t acq, std::int64_t ret, std::int64_t last,
                                std::int64_t next) {
    return Fact{"7::1735689600000",
                {{"0", "dog"}, {"1", "犬"}, {"2", "（名）"}, {"3", ours}},
                4,
                next,
                last,
                acq,
                ret};
  };
  // As Mnemosyne's Anki importer stores it: the interval in whole days, one acquisition rep.
  const std::int64_t imported_last = kNow - 30 * kDay - 5 * 3600;

  struct Case {
    const char* what;
    Fact fact;
    std::string line;  // empty: the card is left out
  };
  // The first case is due at kDec20Utc + 7 * kDay, only 154 hours after kNow, or 6 days and 10
  // hours, but seven local dates on, hence level 3. In the other cases 3 days give level 2, 21
  // give level 4 and 60 give level 5. For cards not from this tool's package both repetition
  // counts are added: 1 + 3 is 4 reviews.
  const std::vector<Case> cases = {
      {"vocabulary, due in 7 local days though less than 7 × 24 hours away",
       {"3",
        {{"f", "run"}, {"p_1", "ラン"}, {"m_1", "走る"}, {"n", "（動）"}},
        4,
        kDec20Utc + 7 * kDay,
        kNow,
        1,
        3},
       card_line(status(2, 4, 3, now), "ラン （動）", "走る", "run")},
      {"front-to-back with the Japanese on the front, in acquisition",
       {"1", {{"f", "猫"}, {"b", "cat"}}, 1, kNow, kNow, 3, 0},
       card_line(status(2, 3, 1, now), "", "猫", "cat")},
      {"a clone of front-to-back, marked",
       {"1::mine", {{"f", "bird"}, {"b", "鳥"}}, 5, kDec20Utc + 21 * kDay, kNow, 1, 5, true},
       card_line(status(1, 6, 4, now), "", "鳥", "bird")},
      {"both ways, never reviewed",
       {"2", {{"f", "fish"}, {"b", "魚"}}, -1, -1, -1, 0, 0},
       card_line(kNewCard, "", "魚", "fish")},
      {"this tool's card, not graded since the import: byte for byte",
       from_package(1, 4, imported_last, imported_last + 7 * kDay),
       test::card_line(status(2, 4, 3, header.date_stamp), "（名）", "犬", "dog")},
      {"this tool's card, graded twice since: the import's rep not counted",
       from_package(1, 6, kNow, kDec20Utc + 60 * kDay),
       card_line(status(2, 6, 5, now), "（名）", "犬", "dog")},
      {"this tool's card, the hidden field lost: read from the fields",
       {"7::1735689600000", {{"0", "egg"}, {"1", "卵"}, {"2", ""}}, 4, kNow + 3 * kDay, kNow, 1, 2},
       card_line(status(2, 2, 2, now), "", "卵", "egg")},
      {"a cloze card has no English and Japanese side",
       {"5", {{"text", "a {{c1::cloze}}"}}, -1, -1, -1, 0, 0},
       ""},
      {"a vocabulary fact with no meaning",
       {"3", {{"f", "lone"}, {"m_1", ""}}, -1, -1, -1, 0, 0},
       ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // The second fact is a plain card that must come through in each case, so a card left out is
    // told apart from an import that stopped or returned nothing.
    write_collection(dir / "default.db", {c.fact, {"3", {{"f", "x"}, {"m_1", "エックス"}}}});
    const ImportResult result = imported(dir / "default.db");
    ASSERT_TRUE(result.errors.empty()) << c.what << ": " << result.errors.front();
    const std::string other = card_line(kNewCard, "", "エックス", "x");
    if (c.line.empty()) {
      EXPECT_EQ(result.deck, other) << c.what;
      // Leaving a card out is no error: it is told in exactly one note, and the errors stay empty.
      EXPECT_EQ(result.notes.size(), 1U) << c.what;
    } else {
      EXPECT_EQ(result.deck, c.line + other) << c.what;
      EXPECT_TRUE(result.notes.empty()) << c.what << ": " << result.notes.front();
    }
  }
}

TEST(MnemosyneDatabase, TheToolTellsWhatADatabaseIsAndReadsNoneItCannot) {
  ScopedTimeZone zone("JST-9");
  TempDir dir;
  PosixFileSystem files;
  write_collection(dir / "default.db", {{"3", {{"f", "run"}, {"m_1", "走る"}}, -1, -1, -1, 0, 0}});
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "other.db").c_str(), &other), SQLITE_OK);
  exec(other, "create table words(english, japanese)");
  sqlite3_close(other);
  const std::string deck = (dir / "OUT.HST").string();
  // Each call writes to the same deck path, so the loop below removes the file after a success.
  // Only then do the later checks that it does not exist show that a refused import wrote nothing.
  const auto import = [&](const std::string& name, std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {"import", (dir / name).string(), "-o", deck};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return run_tool(files, arguments);
  };

  // Known by its first bytes and tables, whatever its name, and with --from mnemosyne too.
  std::filesystem::copy(dir / "default.db", dir / "words.txt");
  for (const auto& [name, more] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"default.db", {}}, {"words.txt", {}}, {"default.db", {"--from", "mnemosyne"}}}) {
    const Outcome read = import(name, more);
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, deck + ": 1 card from Mnemosyne's collection\n");
    EXPECT_EQ(read_file(deck), card_line(kNewCard, "", "走る", "run"));
    std::filesystem::remove(deck);
  }

  const std::string prefix = "vantro-deck: " + (dir / "other.db").string() + ": ";
  const Outcome neither = import("other.db");
  EXPECT_EQ(neither.status, 1);
  EXPECT_EQ(neither.err, prefix +
                             "an SQLite database, but neither an Anki collection nor Mnemosyne's\n"
                             "vantro-deck: nothing written\n");

  // Mnemosyne in the middle of writing its collection: told at once, not waited for.
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "default.db").c_str(), &writer), SQLITE_OK);
  // An exclusive transaction keeps other connections from reading a database in SQLite's default
  // rollback journal mode, so the import meets the lock at its first read.
  exec(writer, "begin exclusive; update cards set grade = 4");
  const Outcome locked = import("default.db");
  // Rolled back before the checks, so the lock is gone and the changed grade never becomes part of
  // the collection the next imports are given.
  exec(writer, "rollback");
  sqlite3_close(writer);
  EXPECT_EQ(locked.status, 1);
  EXPECT_NE(locked.err.find(": locked: "), std::string::npos) << locked.err;
  EXPECT_FALSE(std::filesystem::exists(deck));

  // Options that do not fit a Mnemosyne collection end with status 2, unlike the status 1 of a
  // database that cannot be read.
  const Outcome options = import("default.db", {"--deck", "Default"});
  EXPECT_EQ(options.status, 2) << options.err;
  const Outcome columns = import("default.db", {"--columns", "English,Japanese"});
  EXPECT_EQ(columns.status, 2) << columns.err;
  EXPECT_FALSE(std::filesystem::exists(deck));
}

TEST(MnemosyneDatabase, ADamagedDatabaseIsRefused) {
  TempDir dir;
  write_collection(dir / "default.db", {{"3", {{"f", "run"}, {"m_1", "走る"}}, -1, -1, -1, 0, 0}});
  // 4096 is SQLite's default page size and 8 the length of a leaf page's header. The file has to
  // be longer than one page, or the loop would reach the database header too, and the case would
  // no longer be one of damage inside a file that looks right at its start.
  std::string bytes = read_file(dir / "default.db");
  // The last page's content, past the header, overwritten.
  for (std::size_t i = bytes.size() - 4096 + 8; i < bytes.size(); ++i) bytes[i] = '\xA5';
  write_file(dir / "damaged.db", bytes);
  // Opening and importing stand in one block, since the damage may be noticed at either step.
  EXPECT_THROW(
      {
        sqlite::Database db = sqlite::Database::open_file((dir / "damaged.db").string());
        (void)import_mnemosyne(db, {});
      },
      DeckError);
  // Fifty bytes are less than SQLite's 100-byte file header, so here opening alone has to throw,
  // before any table is asked for.
  write_file(dir / "short.db", bytes.substr(0, 50));
  EXPECT_THROW(sqlite::Database::open_file((dir / "short.db").string()), DeckError);
}

}  // namespace
}  // namespace vantro::deck
