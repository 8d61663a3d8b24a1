// The deck tool on packages as today's Anki exports them by default: imported whole, and a
// package it cannot read refused in one line with nothing written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

// Two notes of one type with a card each, both in deck 2, so the Default deck stays empty and the
// import has a single deck to name.
test::CollectionRows todays_rows() {
  test::CollectionRows rows;
  rows.schema = 18;
  // Midnight in the zone the test sets: 1735657200 + 9 * 3600 = 1735689600, a whole multiple of
  // 86400.
  rows.created = 1735657200;
  rows.notetypes = {{1, "Basic", {"Front", "Back"}}};
  rows.decks = {{1, "Default"}, {2, "Vocabulary::Verbs"}};
  // The tags differ in case, yet both cards are expected with the same M[1].
  rows.notes = {{1, 1, " Marked ", {"run", "走る"}}, {2, 1, " marked ", {"eat", "食べる"}}};
  rows.cards = {{.id = 1, .note = 1, .deck = 2}, {.id = 2, .note = 2, .deck = 2}};
  return rows;
}

TEST(TodaysPackageTool, ImportsTodaysDefaultExportAndRefusesANewerFormInOneLine) {
  // POSIX zone strings count westward, so JST-9 is nine hours ahead of UTC.
  ScopedTimeZone zone("JST-9");
  TempDir dir;
  PosixFileSystem files;
  write_file(dir / "today.apkg", test::todays_package(todays_rows(), {"run.mp3"}));
  // The 4 given to package_meta is the version that the refusal below quotes.
  write_file(dir / "newer.apkg",
             test::zip_of({{"meta", test::package_meta(4)},
                           {"collection.anki2", test::too_new_dummy_collection()}}));
  const std::string deck = (dir / "OUT.HST").string();

  const Outcome imported = run_tool(files, {"import", (dir / "today.apkg").string(), "-o", deck});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, deck + ": 2 cards from the deck \"Vocabulary::Verbs\"\n");
  // Back comes before Front in a deck line, and the expected text is turned into cp932 to match
  // the file's bytes.
  EXPECT_EQ(read_file(deck), cp932("M[1]T[  1]L[1]D[ 8000][][走る][run]\r\n"
                                   "M[1]T[  1]L[1]D[ 8000][][食べる][eat]\r\n"));
  // Without this the second import could be refused because its target exists, and the last check
  // could not show that nothing was written.
  std::filesystem::remove(deck);

  const Outcome refused = run_tool(files, {"import", (dir / "newer.apkg").string(), "-o", deck});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "vantro-deck: " + (dir / "newer.apkg").string() +
                             ": the package is of a newer form than this tool reads (its version "
                             "4); export it again with support for older Anki versions\n"
                             "vantro-deck: nothing written\n");
  EXPECT_FALSE(std::filesystem::exists(deck));
}

}  // namespace
}  // namespace vantro::deck
