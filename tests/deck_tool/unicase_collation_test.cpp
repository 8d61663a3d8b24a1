// The collation Anki's names are indexed by: full Unicode case folding, compared by code point,
// invalid UTF-8 read as U+FFFD; and the same order inside SQLite once it is registered.

#include "deck_tool/sqlite/unicase_collation.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace vantro::deck {
namespace {

int sign(int value) { return (value > 0) - (value < 0); }

struct Pair {
  std::string a;
  std::string b;
  int order;  // -1, 0 or 1
};

const std::vector<Pair> kPairs = {
    // ASCII: capitals fold, so case does not order; the shorter prefix first; NUL is a byte.
    {"apple", "APPLE", 0},
    {"Zeta", "alpha", 1},
    {"a", "B", -1},
    {"", "", 0},
    {"abc", "ab", 1},
    {std::string("a\0b", 3), std::string("A\0B", 3), 0},
    {"[", "a", -1},  // '[' lies between the capitals and the small letters
    // Full folding: one letter may fold to two.
    {"Straße", "STRASSE", 0},
    {"straße", "STRASSE", 0},
    {"\u1E9E", "ss", 0},  // capital sharp s
    {"ß", "ssa", -1},
    {"ﬁle", "FILE", 0},  // the ligature fi
    // Greek: final and medial sigma fold to one.
    {"ΣΑΣ", "σας", 0},
    {"Ωμέγα", "ΩΜΈΓΑ", 0},
    // Turkish dotted capital I folds to i with a combining dot; dotless i stays itself.
    {"\u0130", "i\u0307", 0},
    {"\u0131", "i", 1},
    {"I", "i", 0},
    // Kanji and kana have no case: code point order.
    {"日本", "日本", 0},
    {"日本", "本日", -1},
    {"カタカナ", "かたかな", 1},
    {"Ａ", "ａ", 0},  // full-width letters fold
    // Code points, not UTF-16 units: an emoji orders after U+FF5E.
    {"\U0001F600", "\uFF5E", 1},
    // Invalid UTF-8: each maximal invalid part is one U+FFFD.
    {"\xff", "\uFFFD", 0},
    {"a\xff"
     "b",
     "A\xfe"
     "B",
     0},
    {"\xe6\x97", "\uFFFD", 0},                  // a character cut short
    {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD", 0},  // an encoded surrogate
    {"\xc0\xaf", "\uFFFD\uFFFD", 0},            // an overlong slash
    {"\xff", "z", 1},
};

TEST(UnicaseCollation, ComparesFullCaseFoldingsByCodePoint) {
  for (const Pair& pair : kPairs) {
    EXPECT_EQ(sign(unicase_compare(pair.a, pair.b)), pair.order) << pair.a << " / " << pair.b;
    EXPECT_EQ(sign(unicase_compare(pair.b, pair.a)), -pair.order) << pair.b << " / " << pair.a;
  }
}

std::string query(sqlite3* db, const char* sql) {
  std::string out;
  const auto add = [](void* text, int, char** values, char**) {
    *static_cast<std::string*>(text) += std::string(values[0] != nullptr ? values[0] : "") + ",";
    return 0;
  };
  EXPECT_EQ(sqlite3_exec(db, sql, add, &out, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  return out;
}

TEST(UnicaseCollation, SqliteOrdersAndKeysNamesByIt) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  ASSERT_EQ(register_unicase_collation(db), SQLITE_OK);
  query(db,
        "CREATE TABLE tags (tag text NOT NULL PRIMARY KEY COLLATE unicase) without rowid;"
        "INSERT INTO tags VALUES ('Straße'), ('apple'), ('日本'), ('Banana')");
  EXPECT_EQ(query(db, "SELECT tag FROM tags"), "apple,Banana,Straße,日本,");
  EXPECT_EQ(query(db, "SELECT tag FROM tags WHERE tag = 'STRASSE'"), "Straße,");
  EXPECT_NE(sqlite3_exec(db, "INSERT INTO tags VALUES ('APPLE')", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

}  // namespace
}  // namespace vantro::deck
