// Packages in every form Anki writes them, read down to their collection: today's default .apkg
// and .colpkg (schema 18 with Anki's collation on names, a meta entry, zstd, a protocol buffer
// media list), the forms for older versions, and packages refused for their meta entry, for
// damage, or for something the reader's SQLite does not know.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deck_tool/anki/package.h"
#include "deck_tool/anki/zip.h"
#include "deck_tool/model/deck_error.h"
#include "tests/deck_tool/anki_fixture.h"

namespace vantro::deck {
namespace {

using test::collection_file;
using test::CollectionRows;
using test::legacy_media_map;
using test::package_meta;
using test::too_new_dummy_collection;
using test::zip_of;
using test::zstd_compressed;

// Names whose case Anki's collation folds: the tags "Marked" and "marked" are one tag, and
// "Straße" sorts with "STRASSE".
CollectionRows collection_rows(int schema) {
  CollectionRows rows;
  rows.schema = schema;
  rows.created = 1735657200;
  // The first notetype has two card templates, so note 3001 can own both card 4001 and card 4011,
  // the latter with ord 1. Three notes thus give four cards, the count that the readable forms
  // expect.
  rows.notetypes = {{10, "Basic (and reversed card)", {"Front", "Back"}, {"Card 1", "Card 2"}},
                    {11, "Straße", {"Wort", "Bedeutung"}}};
  // Ids rise in the order the names are listed, and the name test expects the decks back in this
  // order. The last entry is the filtered deck, marked by its trailing true.
  rows.decks = {{1, "Default"}, {20, "英単語::動詞"}, {21, "Ärger"}, {30, "Filtered Deck 1", true}};
  rows.notes = {{3001, 10, " Marked ", {"走る", "run"}},
                {3002, 10, " marked leech ", {"食べる", "eat"}},
                {3003, 11, "", {"犬", "dog"}}};
  // Card 4002 sits in filtered deck 30 and keeps 20 as its home deck, so the rows also cover a
  // card that is away from its own deck.
  rows.cards = {{.id = 4001, .note = 3001, .deck = 20},
                {.id = 4011, .note = 3001, .deck = 20, .ord = 1},
                {.id = 4002, .note = 3002, .deck = 30, .home_deck = 20},
                {.id = 4003, .note = 3003, .deck = 21}};
  return rows;
}

std::string todays_collection() {
  std::string bytes = collection_file(collection_rows(18));
  // In SQLite's file header, bytes 18 and 19 are the write and read format versions, and 2 in both
  // marks a database in write-ahead log mode. The reader has to open such a file from its bytes
  // alone, with no log file beside it.
  bytes[18] = bytes[19] = 2;
  return bytes;
}

// A collection of today's schema that uses what only its writer registered.
std::string with_script(const std::string& collection, void (*prepare)(test::Sql&),
                        const char* sql) {
  test::Sql db(collection);
  // Registration must come before the script, since SQLite refuses to build an index with a
  // collation it does not know. It belongs to this connection and is not stored in the file, so
  // the returned bytes name something that another connection lacks.
  prepare(db);
  db.script(sql);
  return db.bytes();
}

// The index on sfld needs ja_kana for its order, so the schema itself carries the unknown name
// while the notes stay as they were.
std::string unknown_collation() {
  return with_script(
      collection_file(collection_rows(18)), [](test::Sql& db) { db.collation("ja_kana"); },
      "CREATE INDEX ix_notes_kana ON notes (sfld COLLATE ja_kana)");
}

// The function is named only by a generated column of an extra table that has no rows. The schema
// alone must therefore lead to the refusal.
std::string unknown_function() {
  return with_script(
      collection_file(collection_rows(18)), [](test::Sql& db) { db.function("reading_of"); },
      "CREATE TABLE readings (word text, reading text AS (reading_of(word)))");
}

// A page of the notes table overwritten in the middle.
std::string damaged_page() {
  std::string bytes = collection_file(collection_rows(18));
  test::Sql db(bytes);
  // The query's result ends with a newline, where stoi stops. The root page is looked up because
  // its number depends on how the fixture laid out the file.
  const int page = std::stoi(db.query("SELECT rootpage FROM sqlite_schema WHERE name = 'notes'"));
  // SQLite counts pages from 1, and the sum holds for pages of 4096 bytes: root page 5 would give
  // 4 * 4096 + 8 = 16392. The 8 bytes skipped are the length of a leaf page's header, so the page
  // still looks like a table page and the damage starts at its cell pointers.
  const std::size_t at = static_cast<std::size_t>(page - 1) * 4096 + 8;
  // 64 bytes replace 64, so the file keeps its length and the pages after this one stay in place.
  bytes.replace(at, 64, 64, '\xff');
  return bytes;
}

std::string latest(const std::string& collection, const std::vector<std::string>& media = {}) {
  // The dummy stands beside the real collection, so a reader that chose collection.anki2 would
  // show up by its source or its error.
  std::vector<std::pair<std::string, std::string>> files = {
      {"meta", package_meta(3)},
      {"collection.anki21b", zstd_compressed(collection)},
      {"collection.anki2", too_new_dummy_collection()}};
  for (std::size_t i = 0; i < media.size(); ++i) {
    // A media file's entry is named by its position in the list: for run.mp3 and dog.jpg the
    // entries are 0 and 1, and the real names stand only in the media entry.
    files.emplace_back(std::to_string(i), zstd_compressed("ID3..."));
  }
  files.emplace_back("media", test::media_entries(media));
  return zip_of(files);
}

// One row of the table below. A refused form leaves cards and media at zero, as they are compared
// only after a successful read.
struct Form {
  const char* name;
  std::string package;
  std::string read;  // the entry read, or the start of the error
  std::size_t cards = 0;
  int media = 0;
};

std::vector<Form> forms() {
  const std::string legacy = collection_file(collection_rows(11));
  const std::string dummy = too_new_dummy_collection();
  // Media counts are of files both listed and present: "anki21 without meta" lists three, lacks
  // the third and holds an unlisted 5, which gives 2. With no list or a damaged one, entries named
  // by a number count instead, so notes.txt is left out.
  return {
      {"apkg of today", test::todays_package(collection_rows(18), {"run.mp3", "dog.jpg"}),
       "collection.anki21b", 4, 2},
      {"colpkg of today", latest(todays_collection()), "collection.anki21b", 4, 0},
      {"for older versions, with meta",
       zip_of({{"meta", package_meta(2)},
               {"collection.anki21", legacy},
               {"collection.anki2", dummy},
               {"0", "ID3..."},
               {"media", legacy_media_map({"run.mp3"})}}),
       "collection.anki21", 4, 1},
      {"the meta entry names the one to read",
       zip_of({{"meta", package_meta(1)},
               {"collection.anki21b", "no collection"},
               {"collection.anki2", legacy}}),
       "collection.anki2", 4, 0},
      {"anki21 without meta",
       zip_of({{"collection.anki21", legacy},
               {"collection.anki2", dummy},
               {"0", "ID3..."},
               {"1", "JFIF"},
               {"5", "not listed"},
               {"media", legacy_media_map({"run.mp3", "dog.jpg", "missing.png"})}}),
       "collection.anki21", 4, 2},
      {"anki2 alone",
       zip_of({{"collection.anki2", legacy}, {"0", "ID3..."}, {"notes.txt", "not media"}}),
       "collection.anki2", 4, 1},
      {"damaged media list: the media named by number count",
       zip_of({{"collection.anki2", legacy},
               {"0", "ID3..."},
               {"1", "JFIF"},
               {"media", "\x28\xB5\x2F\xFD garbage"}}),
       "collection.anki2", 4, 2},
      {"meta of a newer version", zip_of({{"meta", package_meta(4)}, {"collection.anki2", dummy}}),
       "the package is of a newer form than this tool reads (its version 4); "},
      {"meta of no version", zip_of({{"meta", ""}, {"collection.anki21b", dummy}}),
       "the package is of a newer form than this tool reads (its version 0); "},
      {"meta of a negative version",
       zip_of({{"meta", test::Proto().varint(1, ~std::uint64_t{0}).str()},
               {"collection.anki2", dummy}}),
       "the package is of a newer form than this tool reads (its version -1); "},
      {"damaged meta", zip_of({{"meta", "\x08"}, {"collection.anki2", dummy}}),
       "the package's meta entry is damaged"},
      {"meta naming what is not there",
       zip_of({{"meta", package_meta(3)}, {"collection.anki2", dummy}}),
       "no Anki package: its meta entry names collection.anki21b, which it does not hold"},
      {"damaged page", latest(damaged_page()), "the collection's database is damaged ("},
      {"unknown collation", latest(unknown_collation()),
       "the collection needs what this SQLite does not know: no such collation sequence: "
       "ja_kana"},
      {"unknown function", latest(unknown_function()),
       "the collection needs what this SQLite does not know: unknown function: reading_of()"},
  };
}

TEST(AnkiPackage, EveryFormAnkiWritesIsReadAndWhatIsNotIsRefusedInOneLine) {
  for (const Form& form : forms()) {
    ZipReader zip = ZipReader::from_memory(form.package);
    // Opening the zip stays outside the try, so a failure there fails the test and cannot pass for
    // a refusal. Exceptions other than DeckError are not caught either.
    try {
      const PackageContents contents = read_package(zip);
      // This also catches a form that should have been refused but was read, since an entry's name
      // never equals the start of an error.
      EXPECT_EQ(contents.source, form.read) << form.name;
      EXPECT_EQ(contents.collection.cards.size(), form.cards) << form.name;
      EXPECT_EQ(contents.media_files, form.media) << form.name;
    } catch (const DeckError& error) {
      const std::string message = error.what();
      // Only the start is compared, because some messages go on with further text, such as
      // SQLite's own after "is damaged (". A readable form that throws fails here too, as its read
      // holds an entry name.
      EXPECT_TRUE(message.starts_with(form.read)) << form.name << ": " << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << form.name << ": " << message;
    }
  }
}

TEST(AnkiPackage, TodaysCollectionKeepsItsNamesAsAnkiWroteThem) {
  const std::string package = test::todays_package(collection_rows(18));
  ZipReader zip = ZipReader::from_memory(package);
  const AnkiCollection collection = read_package(zip).collection;
  // ASSERT stops the test here if the count is wrong, before index 1 is used below.
  ASSERT_EQ(collection.notetypes.size(), 2U);
  EXPECT_EQ(collection.notetypes[1].name, "Straße");
  EXPECT_EQ(collection.notetypes[1].fields, (std::vector<std::string>{"Wort", "Bedeutung"}));
  std::vector<std::string> decks;
  for (const AnkiDeck& deck : collection.decks) decks.push_back(deck.name);
  // The nested deck stays one name with its "::", and the filtered deck is listed with the others.
  EXPECT_EQ(decks,
            (std::vector<std::string>{"Default", "英単語::動詞", "Ärger", "Filtered Deck 1"}));
  // Note 3002 keeps its lower-case "marked" although note 3001 has "Marked", which the collation
  // holds equal. The spaces around the stored tags yield no empty tags.
  EXPECT_EQ(collection.notes.at(1).tags, (std::vector<std::string>{"marked", "leech"}));
}

}  // namespace
}  // namespace vantro::deck
