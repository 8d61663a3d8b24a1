// Anki packages on the command line: the kind by the file's extension or --format apkg, the
// deck's title as the package's deck, a package with several decks, damaged packages and reads
// that fail at any step, none of which writes anything.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sim/sim_files.h"
#include "tests/deck_tool/anki_fixture.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck {
namespace {

using test::cp932;
using test::Outcome;
using test::read_file;
using test::run_tool;
using test::ScopedTimeZone;
using test::TempDir;
using test::write_file;

const std::string kDeck = cp932(
    "M[2]T[  7]L[3]D[315000][（名）][能力][ability]\r\n"
    "M[1]T[  1]L[1]D[ 8000][][犬][dog]\r\n");

TEST(PackageTool, TheExtensionOrFormatMakesAPackageNamedByTheDecksTitle) {
  ScopedTimeZone zone("JST-9");
  TempDir dir;
  PosixFileSystem files;
  write_file(dir / "VANTRO2.HST", kDeck);
  write_file(dir / "vantro.lst", cp932("デモ\r\n\r\n　基本の単語　\r\n"));
  write_file(dir / "WORDS.HST", kDeck);

  const Outcome titled = run_tool(
      files, {"export", (dir / "VANTRO2.HST").string(), "-o", (dir / "words.APKG").string()});
  ASSERT_EQ(titled.status, 0) << titled.err;
  EXPECT_EQ(titled.out, (dir / "words.APKG").string() + ": 2 cards in the deck \"基本の単語\"\n");
  // A deck no drill has written a review log for yet gets one, so that its notes keep their
  // cards' identities.
  EXPECT_EQ(titled.err, "");
  EXPECT_TRUE(std::filesystem::exists(dir / "VANTRO2.HST.log"));

  // Without a title the file's name names the deck; --deck names it outright.
  const Outcome untitled = run_tool(files, {"export", (dir / "WORDS.HST").string(), "--format",
                                            "apkg", "-o", (dir / "words.zip").string()});
  EXPECT_TRUE(untitled.out.ends_with(" in the deck \"WORDS\"\n")) << untitled.out;
  const Outcome named = run_tool(files, {"export", (dir / "WORDS.HST").string(), "--deck",
                                         "English::Basic", "-o", (dir / "named.apkg").string()});
  EXPECT_TRUE(named.out.ends_with(" in the deck \"English::Basic\"\n")) << named.out;

  // Standard output takes a package in a pipe, never on a terminal.
  const Outcome piped =
      run_tool(files, {"export", (dir / "WORDS.HST").string(), "--format", "apkg"});
  EXPECT_EQ(piped.status, 0);
  EXPECT_TRUE(piped.out.starts_with("PK\x03\x04"));
  const Outcome terminal =
      run_tool(files, {"export", (dir / "WORDS.HST").string(), "--format", "apkg"}, "", true);
  EXPECT_EQ(terminal.status, 2);
  EXPECT_EQ(terminal.out, "");
  EXPECT_EQ(terminal.err,
            "vantro-deck: a package is no text for a terminal: -o FILE.apkg names its file\n");

  for (const char* package : {"words.APKG", "words.zip"}) {
    const std::string back = (dir / (std::string(package) + ".HST")).string();
    std::vector<std::string> arguments = {"import", (dir / package).string(), "-o", back};
    if (std::string(package).ends_with(".zip")) {
      arguments.insert(arguments.end(), {"--format", "apkg"});
    }
    const Outcome imported = run_tool(files, arguments);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(read_file(back), kDeck) << package;
  }
  EXPECT_EQ(
      run_tool(files, {"import", (dir / "named.apkg").string(), "-o", (dir / "NAMED.HST").string()})
          .out,
      (dir / "NAMED.HST").string() + ": 2 cards from the deck \"English::Basic\"\n");
}

TEST(PackageTool, OptionsOfPackagesAndTablesAreNotMixed) {
  PosixFileSystem files;
  const std::vector<std::vector<std::string>> wrong = {
      {"import", "a.apkg", "-o", "X.HST", "--columns", "English,Japanese"},
      {"import", "a.apkg", "-o", "X.HST", "--fields", "English"},
      {"import", "a.apkg", "-o", "X.HST", "--fields", "1,2,3,4"},
      {"import", "a.tsv", "-o", "X.HST", "--fields", "1,2"},
      {"import", "a.tsv", "-o", "X.HST", "--deck", "Vocabulary"},
      {"export", "X.HST", "-o", "a.tsv", "--deck", "Vocabulary"},
      {"export", "X.HST", "--format", "ods"},
      {"export", "X.HST", "-o", "a.apkg", "--deck", "\x89\x70\x8c\xea"},  // Shift-JIS
      {"export", "X.HST", "-o", "whole.colpkg"},
  };
  for (const std::vector<std::string>& arguments : wrong) {
    const Outcome outcome = run_tool(files, arguments);
    EXPECT_EQ(outcome.status, 2) << arguments.back();
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
  }
}

std::string two_deck_package() {
  test::CollectionRows rows;
  rows.created = 1735657200;
  rows.notetypes = {{1, "Basic", {"Front", "Back"}}};
  rows.decks = {{1, "Default"}, {2, "Verbs"}, {3, "Nouns"}};
  rows.notes = {{1, 1, "", {"run", "走る"}}, {2, 1, "", {"dog", "犬"}}};
  rows.cards = {{.id = 1, .note = 1, .deck = 2}, {.id = 2, .note = 2, .deck = 3}};
  return test::zip_of({{"collection.anki2", test::collection_file(rows)}});
}

TEST(PackageTool, APackageThatCannotBeImportedWritesNothingAndSaysWhy) {
  TempDir dir;
  PosixFileSystem files;
  write_file(dir / "two.apkg", two_deck_package());
  write_file(dir / "text.apkg", "English\tJapanese\napple\tりんご\n");
  const std::string deck = (dir / "OUT.HST").string();

  const Outcome several = run_tool(files, {"import", (dir / "two.apkg").string(), "-o", deck});
  EXPECT_EQ(several.status, 1);
  const std::string name = "vantro-deck: " + (dir / "two.apkg").string() + ": ";
  EXPECT_EQ(several.err, name + "the package holds 2 decks; --deck NAME says which to import:\n" +
                             name + "  \"Nouns\": 1 card\n" + name + "  \"Verbs\": 1 card\n" +
                             "vantro-deck: nothing written\n");
  const Outcome chosen =
      run_tool(files, {"import", (dir / "two.apkg").string(), "-o", deck, "--deck", "nouns"});
  EXPECT_EQ(chosen.status, 0) << chosen.err;
  EXPECT_EQ(read_file(deck), cp932("M[2]T[  1]L[1]D[ 8000][][犬][dog]\r\n"));
  std::filesystem::remove(deck);

  for (const char* input : {"text.apkg", "missing.apkg", "."}) {
    const Outcome failed =
        run_tool(files, {"import", (dir / input).string(), "-o", deck, "--format", "apkg"});
    EXPECT_EQ(failed.status, 1) << input;
    EXPECT_TRUE(failed.err.starts_with("vantro-deck: " + (dir / input).string() + ": "))
        << failed.err;
    EXPECT_TRUE(failed.err.ends_with("\nvantro-deck: nothing written\n")) << failed.err;
    EXPECT_FALSE(std::filesystem::exists(deck)) << input;
  }
}

// Regression: a package of two entries of one name was refused as "File already exists".
TEST(PackageTool, TwoEntriesOfOneNameAreADamagedArchive) {
  TempDir dir;
  PosixFileSystem files;
  const ZipEntry entries[] = {{"collection.anki2", "first"}, {"collection.anki3", "second"}};
  std::string zip = write_zip(entries, test::kNow);
  // The second name made the first, in its local header and in the central directory.
  for (std::size_t at = zip.find("collection.anki3"); at != std::string::npos;
       at = zip.find("collection.anki3", at)) {
    zip[at + 15] = '2';
  }
  write_file(dir / "twice.apkg", zip);
  const Outcome outcome =
      run_tool(files, {"import", (dir / "twice.apkg").string(), "-o", (dir / "OUT.HST").string()});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("the archive holds two entries of the same name: it is damaged"),
            std::string::npos)
      << outcome.err;
}

// Every file operation of the import failed in turn: a read of the package that fails at any
// step is an error, and nothing is written.
TEST(PackageTool, AReadThatFailsAtAnyStepWritesNothing) {
  ScopedTimeZone zone("JST-9");
  TempDir dir;
  PosixFileSystem real;
  write_file(dir / "VANTRO.HST", kDeck);
  ASSERT_EQ(
      run_tool(real, {"export", (dir / "VANTRO.HST").string(), "-o", (dir / "deck.apkg").string()})
          .status,
      0);
  const std::string deck = (dir / "BACK.HST").string();
  bool reached_the_end = false;
  int failed_reads = 0;
  for (int nth = 1; nth < 400 && !reached_the_end; ++nth) {
    for (const bool short_transfer : {false, true}) {
      std::filesystem::remove(deck);
      SimFiles files;
      files.fail_operation(nth, EIO, short_transfer);
      const Outcome outcome = run_tool(files, {"import", (dir / "deck.apkg").string(), "-o", deck});
      const std::string where = "fault at operation " + std::to_string(nth);
      if (!files.fault_hit()) {
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(read_file(deck), kDeck);
        reached_the_end = true;
        continue;
      }
      if (outcome.status == 0) {
        // A short read that the next read makes up for, or a failed sync of the folder.
        EXPECT_EQ(read_file(deck), kDeck) << where;
        continue;
      }
      EXPECT_EQ(outcome.status, 1) << where;
      EXPECT_TRUE(outcome.err.ends_with("nothing written\n") ||
                  outcome.err.find("cannot be written: ") != std::string::npos)
          << where << ": " << outcome.err;
      failed_reads += outcome.err.ends_with("nothing written\n") ? 1 : 0;
      EXPECT_FALSE(std::filesystem::exists(deck)) << where;
    }
  }
  EXPECT_TRUE(reached_the_end);
  EXPECT_GE(failed_reads, 3);
}

}  // namespace
}  // namespace vantro::deck
