// A file given to import is read as what its first bytes say it is, whatever its name: a bare
// Anki collection as a package's, and a file that is no deck refused in one line that says what
// it is, never read as a table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deck_tool/model/input_kind.h"
#include "platform/file_system.h"
#include "tests/deck_tool/anki_fixture.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck {
namespace {

using test::card_line;
using test::kNewCard;
using test::Outcome;
using test::read_file;
using test::run_tool;
using test::TempDir;
using test::write_file;

// Gives the bytes of a collection with one note, dog and 犬, and its single card in the deck
// Default. The card sets only its ids, and the tests expect a new card from it. The caller picks
// the schema; the tests use 11 and 18.
std::string one_note_collection(int schema) {
  test::CollectionRows rows;
  rows.schema = schema;
  rows.created = 1735657200;
  rows.notetypes = {{1, "Basic", {"Front", "Back"}}};
  rows.decks = {{1, "Default"}};
  rows.notes = {{1, 1, "", {"dog", "犬"}}};
  rows.cards = {{.id = 1, .note = 1, .deck = 1}};
  return test::collection_file(rows);
}

// Every case holds the same card, plain, zstd-compressed or zipped, so one expected deck line
// serves them all.
TEST(ImportKind, ABareCollectionIsReadAsAPackageHoldsIt) {
  TempDir dir;
  PosixFileSystem files;
  const std::string legacy = one_note_collection(11);
  const std::string current = one_note_collection(18);
  struct Case {
    const char* name;
    std::string bytes;
    // When set, the bytes go to the tool's standard input and no file is written; the input
    // argument is then "-".
    bool from_standard_input;
  };
  const std::vector<Case> cases = {
      {"collection.anki2", legacy, false},
      {"collection.anki21", current, false},
      {"collection.anki21b", test::zstd_compressed(current), false},
      {"words.txt", legacy, false},  // the name says nothing
      {"-", current, true},
      {"-", test::zstd_compressed(legacy), true},
      // A package named as no package.
      {"deck.zip", test::zip_of({{"collection.anki2", legacy}}), false},
  };
  const std::string deck = (dir / "OUT.HST").string();
  for (const Case& c : cases) {
    const std::string input = c.from_standard_input ? "-" : (dir / c.name).string();
    if (!c.from_standard_input) write_file(dir / c.name, c.bytes);
    const Outcome outcome =
        run_tool(files, {"import", input, "-o", deck}, c.from_standard_input ? c.bytes : "");
    EXPECT_EQ(outcome.status, 0) << c.name << ": " << outcome.err;
    EXPECT_EQ(outcome.out, deck + ": 1 card from the deck \"Default\"\n") << c.name;
    // The arguments after the status are note, Japanese and English, so the note's Front, dog,
    // comes last.
    EXPECT_EQ(read_file(deck), card_line(kNewCard, "", "犬", "dog")) << c.name;
    // All cases write to the same path. Left in place, this deck would still be found by read_file
    // if the next case wrote nothing.
    std::filesystem::remove(deck);
  }
}

TEST(ImportKind, AFileThatIsNoDeckIsToldOfInOneLine) {
  TempDir dir;
  PosixFileSystem files;
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> options;
    int status;
    std::string error;  // after "vantro-deck: FILE: "
  };
  // The last two keep a known signature but not what should follow it: one is cut to the first 40
  // bytes of its zstd stream, the other has 200 letters after SQLite's 16 bytes. Their error is
  // empty, so only the prefix with the file's path is checked.
  const std::vector<Case> cases = {
      {"export.cards",
       test::zip_of({{"cards.xml", "<openSM2sync/>"}, {"METADATA", "author_name:x\n"}}),
       {},
       1,
       "a Mnemosyne .cards file, which carries no progress: import Mnemosyne's database instead "
       "(~/.local/share/mnemosyne/default.db, with Mnemosyne closed)"},
      {"words.xlsx",
       test::zip_of({{"[Content_Types].xml", "<Types/>"}, {"xl/workbook.xml", "<workbook/>"}}),
       {},
       1,
       "an xlsx workbook: import reads no xlsx; save the sheet as CSV or TSV (ssconvert "
       "FILE.xlsx FILE.csv)"},
      {"other.zip",
       test::zip_of({{"readme.txt", "hello"}}),
       {},
       1,
       "no Anki package: it holds no collection.anki21b, anki21 or anki2"},
      {"cut.anki21b", test::zstd_compressed(one_note_collection(18)).substr(0, 40), {}, 1, ""},
      {"damaged.db", std::string("SQLite format 3\0", 16) + std::string(200, 'x'), {}, 1, ""},
  };
  const std::string deck = (dir / "OUT.HST").string();
  for (const Case& c : cases) {
    write_file(dir / c.name, c.bytes);
    std::vector<std::string> arguments = {"import", (dir / c.name).string(), "-o", deck};
    const Outcome outcome = run_tool(files, arguments);
    EXPECT_EQ(outcome.status, c.status) << c.name;
    const std::string prefix = "vantro-deck: " + (dir / c.name).string() + ": ";
    EXPECT_TRUE(outcome.err.starts_with(prefix + c.error)) << outcome.err;
    // Everything after the first line must be exactly this, so a message of two lines fails. With
    // no line break at all, npos + 1 wraps to 0 and the whole text is compared, which fails too.
    EXPECT_EQ(outcome.err.substr(outcome.err.find('\n') + 1), "vantro-deck: nothing written\n")
        << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(deck)) << c.name;
  }

  // Options for tables given with a collection.
  write_file(dir / "collection.anki2", one_note_collection(11));
  // The first test imports this same collection with status 0, so the refusal comes from the added
  // option alone. It ends in status 2, where an unusable file above gives 1.
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{"--columns", "English,Japanese"},
                                             {"--format", "csv"},
                                             {"--from", "anki"},
                                             {"--formula-guard"}}) {
    std::vector<std::string> arguments = {"import", (dir / "collection.anki2").string(), "-o",
                                          deck};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const Outcome outcome = run_tool(files, arguments);
    EXPECT_EQ(outcome.status, 2) << options[0] << ": " << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(deck)) << options[0];
  }
}

TEST(ImportKind, FirstBytesTellTheKind) {
  EXPECT_EQ(input_kind("PK\x03\x04rest"), InputKind::zip);
  // The length 16 takes in the NUL after the 3. Built without it, the string would end before the
  // NUL and equal the 15 bytes below, which are text.
  EXPECT_EQ(input_kind(std::string("SQLite format 3\0", 16)), InputKind::sqlite);
  EXPECT_EQ(input_kind("SQLite format 3"), InputKind::text);  // no NUL: a line of text
  EXPECT_EQ(input_kind("\x28\xB5\x2F\xFD"), InputKind::zstd);
  EXPECT_EQ(input_kind("English\tJapanese\n"), InputKind::text);
  EXPECT_EQ(input_kind(""), InputKind::text);
}

}  // namespace
}  // namespace vantro::deck
