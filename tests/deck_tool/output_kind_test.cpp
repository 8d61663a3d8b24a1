// What an export writes, decided once from --format, --for and -o, and the kinds that no
// terminal is sent.

#include "deck_tool/command/output_kind.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck {
namespace {

TEST(OutputKind, FormatAndNameDecideAndForTakesATablesPlace) {
  struct Case {
    const char* format;
    const char* program;
    const char* output;
    OutputKind kind;
  };
  const Case cases[] = {
      {"", "", "", OutputKind::tsv},
      {"", "", "words.CSV", OutputKind::csv},
      {"", "", "words.xlsx", OutputKind::xlsx},
      {"", "", "words.txt", OutputKind::tsv},
      {"", "", "words.Apkg", OutputKind::package},
      {"", "", "words.colpkg", OutputKind::package},
      {"csv", "", "words.xlsx", OutputKind::csv},  // --format before the name
      {"tsv", "", "words.apkg", OutputKind::tsv},
      {"apkg", "", "words.zip", OutputKind::package},
      {"review-log", "", "revlog.csv", OutputKind::review_log},
      {"", "anki", "notes.txt", OutputKind::anki_text},
      {"", "mnemosyne", "", OutputKind::mnemosyne_text},
      // --for with a package or a review log is a conflict, and the kind named stays.
      {"", "anki", "words.apkg", OutputKind::package},
      {"review-log", "mnemosyne", "", OutputKind::review_log},
  };
  for (const Case& c : cases) {
    const ExportRequest request{c.format, c.program, c.output, "", false};
    EXPECT_EQ(output_kind(request), c.kind) << c.format << " " << c.program << " " << c.output;
  }
}

// A workbook and a package on a terminal are refused alike: before the deck is read (a missing
// deck is not what is told), as a wrong command line.
TEST(OutputKind, NoBinaryKindGoesToATerminalAndTheDeckIsNotRead) {
  PosixFileSystem files;
  const test::TempDir dir;
  const std::string missing = (dir.path() / "MISSING.HST").string();
  for (const char* format : {"xlsx", "apkg"}) {
    const test::Outcome terminal =
        test::run_tool(files, {"export", missing, "--format", format}, "", true);
    EXPECT_EQ(terminal.status, 2) << format;
    EXPECT_EQ(terminal.out, "") << format;
    EXPECT_TRUE(terminal.err.find("is no text for a terminal") != std::string::npos)
        << format << ": " << terminal.err;
    // In a pipe the same command reads the deck, and finds none.
    const test::Outcome piped = test::run_tool(files, {"export", missing, "--format", format});
    EXPECT_EQ(piped.status, 1) << format;
    EXPECT_TRUE(piped.err.find("MISSING.HST") != std::string::npos) << format << ": " << piped.err;
  }
}

}  // namespace
}  // namespace vantro::deck
