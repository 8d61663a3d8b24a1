// Anki packages made by hand from Anki's schema, as Anki's versions write them, each with the
// deck it must import as: fields by name and by --fields, HTML, sounds and media left out,
// progress from the scheduling and the review log, several decks, filtered and suspended cards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deck_tool/anki/package_file.h"
#include "deck_tool/anki/package_import.h"
#include "deck_tool/model/deck_error.h"
#include "tests/deck_tool/anki_fixture.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck {
namespace {

using test::collection_file;
using test::CollectionRows;
using test::cp932;
using test::ScopedTimeZone;
using test::zip_of;
using test::zstd_compressed;

// 2025-01-01 00:00 in Japan, the collections' day 0.
constexpr std::int64_t kCreated = 1735657200;
// The calendar time of a date stamp, in milliseconds for the review log.
constexpr std::int64_t at_stamp(std::int64_t stamp) { return (631152000 + stamp * 3600) * 1000; }

std::string deck_of(const std::vector<std::string>& utf8_lines) {
  std::string deck;
  for (const std::string& line : utf8_lines) deck += cp932(line) + "\r\n";
  return deck;
}

PackageImport import(const std::string& package, PackageImportOptions options = {}) {
  return import_package(read_package_bytes(package), options);
}

std::string all(const std::vector<Problem>& messages) {
  std::string out;
  for (const Problem& m : messages) out += m.text + "\n";
  return out;
}

// Anki 2.1 before 2.1.50 and every package "for older versions": schema 11 in collection.anki2,
// a Basic note type, HTML in the fields, a sound and two media files.
CollectionRows legacy_collection() {
  CollectionRows rows;
  rows.schema = 11;
  rows.created = kCreated;
  rows.notetypes = {{1, "Basic", {"Front", "Back"}}};
  rows.decks = {{1, "Default"}, {2, "Vocabulary"}};
  rows.notes = {
      {1001, 1, " marked ", {"<b>apple</b>[sound:apple.mp3]", "りんご<br>（果物）"}},
      {1002, 1, "", {"orange", "オレンジ"}},
      {1003, 1, " leech ", {"grape", "ぶどう"}},
      {1004, 1, " Marked ", {"peach &amp; plum", "もも&lt;すもも&gt;"}},
  };
  rows.cards = {
      // Reviewed four times, an interval of 25 days: level 4.
      {.id = 2001,
       .note = 1001,
       .deck = 2,
       .type = 2,
       .queue = 2,
       .due = 400,
       .interval = 25,
       .reps = 4},
      {.id = 2002, .note = 1002, .deck = 2, .type = 0, .queue = 0, .due = 2},
      // Suspended, with no review log: last reviewed its interval before its due day.
      {.id = 2003,
       .note = 1003,
       .deck = 2,
       .type = 2,
       .queue = -1,
       .due = 400,
       .interval = 200,
       .reps = 9},
      // In learning: level 1, its last answer 19:00 in Japan.
      {.id = 2004, .note = 1004, .deck = 2, .type = 1, .queue = 1, .due = 1765190000, .reps = 2},
  };
  rows.revlog = {
      {at_stamp(314990), 2001, 3, 10},
      {at_stamp(315000) + 1234, 2001, 3, 25},
      // A manual reschedule later than the last answer is no review.
      {at_stamp(315100), 2001, 0, 30, 4},
      {at_stamp(315010) + 60000, 2004, 1, 0, 0},
  };
  return rows;
}

const std::vector<std::string> kLegacyDeck = {
    "M[1]T[  4]L[4]D[315000][][りんご （果物）][apple]",
    "M[2]T[  1]L[1]D[ 8000][][オレンジ][orange]",
    "M[2]T[  9]L[6]D[311607][][ぶどう][grape]",
    "M[1]T[  2]L[1]D[315010][][もも<すもも>][peach & plum]",
};

TEST(PackageImport, APackageForOlderVersionsBringsItsCardsAndTheirProgress) {
  ScopedTimeZone zone("JST-9");
  const std::string package = zip_of({{"collection.anki2", collection_file(legacy_collection())},
                                      {"media", R"({"0": "apple.mp3", "1": "grape.jpg"})"},
                                      {"0", "ID3..."},
                                      {"1", "JFIF..."}});
  const PackageImport result = import(package);
  ASSERT_EQ(all(result.errors), "");
  EXPECT_EQ(result.deck, deck_of(kLegacyDeck));
  EXPECT_EQ(result.cards, 4);
  EXPECT_EQ(result.deck_name, "Vocabulary");
  EXPECT_EQ(all(result.notes),
            "2 media files left out, and 1 sound reference dropped from the fields: a deck "
            "holds text only\n"
            "1 card suspended in Anki is in the deck like the others\n");
}

// Anki 2.1.50 and later: schema 18 compressed with zstd in collection.anki21b, beside a
// collection.anki2 whose one note asks to update Anki; note types and decks in tables.
CollectionRows current_collection() {
  CollectionRows rows;
  rows.schema = 18;
  rows.created = kCreated;
  // The first field holds the Japanese: names of sides say nothing of the language.
  rows.notetypes = {{10, "Basic (and reversed card)", {"Word", "Meaning", "Extra"}}};
  rows.decks = {
      {1, "Default"}, {20, "英単語::動詞"}, {21, "英単語::名詞"}, {30, "Filtered Deck 1", true}};
  rows.notes = {
      {3001, 10, "", {"走る", "run", "（動）"}},
      {3002, 10, " marked ", {"食べる", "eat", ""}},
      {3003, 10, "", {"犬", "dog", "（名）"}},
  };
  rows.cards = {
      // Its reversed card is seen first in the table, yet the first template's card counts.
      {.id = 4011,
       .note = 3001,
       .deck = 20,
       .ord = 1,
       .type = 2,
       .queue = 2,
       .due = 300,
       .interval = 90,
       .reps = 30},
      {.id = 4001,
       .note = 3001,
       .deck = 20,
       .ord = 0,
       .type = 2,
       .queue = 2,
       .due = 340,
       .interval = 3,
       .reps = 2},
      // Borrowed by a filtered deck: its home deck and due day are odid and odue.
      {.id = 4002,
       .note = 3002,
       .deck = 30,
       .type = 2,
       .queue = 2,
       .due = 9999,
       .interval = 7,
       .reps = 5,
       .home_deck = 20,
       .home_due = 50},
      {.id = 4003, .note = 3003, .deck = 21, .type = 0, .queue = 0, .due = 1},
  };
  rows.revlog = {{at_stamp(315000), 4001, 3, 3}, {at_stamp(315020), 4011, 3, 90}};
  return rows;
}

std::string dummy_collection() {
  CollectionRows rows;
  rows.created = kCreated;
  rows.notetypes = {{1, "Basic", {"Front", "Back"}}};
  rows.decks = {{1, "Default"}};
  rows.notes = {{1, 1, "", {"Please update to the latest Anki version, then import again.", ""}}};
  rows.cards = {{.id = 1, .note = 1, .deck = 1}};
  return collection_file(rows);
}

std::string current_package() {
  // Anki keeps its collection in WAL mode, and a package may say so in its header.
  std::string collection = collection_file(current_collection());
  collection[18] = collection[19] = 2;
  return zip_of({{"collection.anki2", dummy_collection()},
                 {"collection.anki21b", zstd_compressed(collection)},
                 {"meta", "\x08\x03"},
                 {"media", zstd_compressed("")}});
}

TEST(PackageImport, TodaysPackageIsReadFromItsCompressedCollection) {
  ScopedTimeZone zone("JST-9");
  PackageImportOptions options;
  options.deck = "英単語::動詞";
  const PackageImport result = import(current_package(), options);
  ASSERT_EQ(all(result.errors), "");
  EXPECT_EQ(result.deck, deck_of({
                             "M[2]T[  2]L[2]D[315000][（動）][走る][run]",
                             "M[1]T[  5]L[3]D[307839][][食べる][eat]",
                         }));
  EXPECT_EQ(result.deck_name, "英単語::動詞");
  EXPECT_EQ(all(result.notes), "");
}

TEST(PackageImport, ADeckNameTakesTheDecksBelowItAndOneTreeIsTakenWhole) {
  ScopedTimeZone zone("JST-9");
  PackageImportOptions parent;
  parent.deck = "英単語";
  EXPECT_EQ(import(current_package(), parent).cards, 3);

  // Both decks with cards lie below one: a deck exported with its subdecks.
  const PackageImport whole = import(current_package());
  EXPECT_EQ(all(whole.errors), "");
  EXPECT_EQ(whole.cards, 3);
  EXPECT_EQ(whole.deck_name, "英単語");

  PackageImportOptions missing;
  missing.deck = "Spanish";
  EXPECT_TRUE(all(import(current_package(), missing).errors)
                  .starts_with("the package has no deck \"Spanish\" with cards; its decks are:\n"));
}

TEST(PackageImport, AWholeCollectionInItsOlderFormImportsToo) {
  ScopedTimeZone zone("JST-9");
  // A .colpkg of Anki 2.1.28 to 2.1.49: schema 18 uncompressed in collection.anki21.
  CollectionRows rows = current_collection();
  const std::string package = zip_of({{"collection.anki2", dummy_collection()},
                                      {"collection.anki21", collection_file(rows)},
                                      {"media", "{}"}});
  PackageImportOptions options;
  options.deck = "英単語::名詞";
  const PackageImport result = import(package, options);
  ASSERT_EQ(all(result.errors), "");
  EXPECT_EQ(result.deck, deck_of({"M[2]T[  1]L[1]D[ 8000][（名）][犬][dog]"}));
}

TEST(PackageImport, FieldsWithOtherNamesAreChosenWithFieldsByNameOrNumber) {
  ScopedTimeZone zone("JST-9");
  CollectionRows rows;
  rows.created = kCreated;
  rows.notetypes = {{1, "Cloze", {"Text", "Back Extra", "品詞"}}};
  rows.decks = {{1, "Default"}};
  rows.notes = {{1, 1, "", {"sea", "海", "（名）"}}};
  rows.cards = {{.id = 1, .note = 1, .deck = 1}};
  const std::string package = zip_of({{"collection.anki2", collection_file(rows)}});

  const PackageImport unnamed = import(package);
  EXPECT_EQ(all(unnamed.errors),
            "the note type \"Cloze\" (fields 1 \"Text\", 2 \"Back Extra\", 3 \"品詞\") has no "
            "fields named English and Japanese; --fields names the English, the Japanese and "
            "the note field among them, e.g. --fields 1,2\n");
  for (const std::vector<std::string>& fields :
       std::vector<std::vector<std::string>>{{"Text", "back extra", "品詞"}, {"1", "2", "3"}}) {
    PackageImportOptions options;
    options.fields = fields;
    const PackageImport result = import(package, options);
    ASSERT_EQ(all(result.errors), "");
    EXPECT_EQ(result.deck, deck_of({"M[2]T[  1]L[1]D[ 8000][（名）][海][sea]"}));
  }
  PackageImportOptions wrong;
  wrong.fields = std::vector<std::string>{"Text", "4"};
  EXPECT_TRUE(all(import(package, wrong).errors)
                  .starts_with("--fields: the Japanese field \"4\" is no field of the note type"));
}

TEST(PackageImport, WhatACardCannotHoldIsRefusedOrReplacedAsTheTextImportDoes) {
  ScopedTimeZone zone("JST-9");
  CollectionRows rows;
  rows.created = kCreated;
  rows.notetypes = {{1, "Basic", {"English", "Japanese"}}};
  rows.decks = {{1, "Default"}};
  rows.notes = {{1, 1, "", {"heart ♥ [x]", "心"}},
                {2, 1, "", {"a very long English sentence that no card can hold at all", "長"}}};
  rows.cards = {{.id = 1, .note = 1, .deck = 1}, {.id = 2, .note = 2, .deck = 1}};
  const std::string package = zip_of({{"collection.anki2", collection_file(rows)}});

  const PackageImport refused = import(package);
  EXPECT_EQ(refused.deck, "");
  EXPECT_EQ(all(refused.errors),
            "card 1 (\"heart ♥ [x]\"): English holds \"♥\" (U+2665), which has no Shift-JIS "
            "(CP932) form (--replace puts ？ in its place)\n"
            "card 1 (\"heart ♥ [x]\"): English holds \"]\", which ends an item in a deck line "
            "(--replace puts ］ in its place)\n"
            "card 2 (\"a very long English sentence that no car\"): English is 57 bytes in "
            "Shift-JIS, longer than its field of 50 (--clip clips it)\n");

  PackageImportOptions lenient;
  lenient.replace = true;
  lenient.clip = true;
  const PackageImport replaced = import(package, lenient);
  ASSERT_EQ(all(replaced.errors), "");
  EXPECT_EQ(replaced.deck, deck_of({"M[2]T[  1]L[1]D[ 8000][][心][heart ？ [x］]",
                                    "M[2]T[  1]L[1]D[ 8000][][長][a very long English "
                                    "sentence that no card can hold]"}));
}

// Numbers no Anki writes, which an import must neither overflow on nor take for a review.
TEST(PackageImport, SchedulingNumbersFarOutOfRangeGiveACardTheDeckCanHold) {
  ScopedTimeZone zone("JST-9");
  CollectionRows rows;
  rows.created = INT64_MIN;
  rows.notetypes = {{1, "Basic", {"English", "Japanese"}}};
  rows.decks = {{1, "Default"}};
  rows.notes = {{1, 1, "", {"far", "遠い"}}, {2, 1, "", {"near", "近い"}}};
  rows.cards = {
      {.id = 1,
       .note = 1,
       .deck = 1,
       .type = 2,
       .due = INT64_MAX,
       .interval = INT64_MIN,
       .reps = -5},
      {.id = 2, .note = 2, .deck = 1, .type = 3, .reps = INT64_MAX, .modified = INT64_MAX}};
  rows.revlog = {{INT64_MIN, 1, 3, 0}};
  const PackageImport result = import(zip_of({{"collection.anki2", collection_file(rows)}}));
  ASSERT_EQ(all(result.errors), "");
  EXPECT_EQ(result.deck, deck_of({"M[2]T[  1]L[1]D[ 8000][][遠い][far]",
                                  "M[2]T[65535]L[1]D[305244576][][近い][near]"}));
}

std::string other_database() {
  test::Sql sql;
  sql.script("CREATE TABLE words (english text, japanese text)");
  return sql.bytes();
}

TEST(PackageImport, ADamagedPackageIsOneClearError) {
  ScopedTimeZone zone("JST-9");
  const std::string good = zip_of({{"collection.anki2", collection_file(legacy_collection())}});
  std::string flipped = good;
  flipped[flipped.size() / 3] ^= 0x55;  // inside the deflated collection
  CollectionRows no_cards = legacy_collection();
  no_cards.cards.clear();
  std::string damaged_database = collection_file(legacy_collection());
  damaged_database.resize(damaged_database.size() - 4096);
  struct Case {
    std::string name;
    std::string package;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"empty", "", "no Anki package: it holds no collection"},
      {"text", "M[2]T[  1]L[1]D[ 8000][][a][b]\r\n", "no zip archive: "},
      {"cut", good.substr(0, good.size() / 2), "no zip archive: "},
      {"flipped", flipped, "collection.anki2 is damaged"},
      {"no collection", zip_of({{"media", "{}"}}), "no Anki package: it holds no collection"},
      {"no database", zip_of({{"collection.anki2", std::string(5000, 'x')}}),
       "the collection is no SQLite database"},
      {"cut database", zip_of({{"collection.anki2", damaged_database}}),
       "the collection's database is damaged"},
      {"no tables", zip_of({{"collection.anki2", other_database()}}),
       "the collection has no table col"},
      {"bad zstd", zip_of({{"collection.anki21b", "\x28\xB5\x2F\xFD garbage"}}),
       "the collection's compression is damaged"},
  };
  for (const Case& c : cases) {
    try {
      const PackageImport result = import(c.package);
      ADD_FAILURE() << c.name << " was read: " << all(result.errors);
    } catch (const DeckError& error) {
      EXPECT_TRUE(std::string(error.what()).starts_with(c.message))
          << c.name << ": " << error.what();
    }
  }
  EXPECT_EQ(all(import(zip_of({{"collection.anki2", collection_file(no_cards)}})).errors),
            "the package holds no cards\n");
}

}  // namespace
}  // namespace vantro::deck
