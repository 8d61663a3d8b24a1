// The deck tool's command line as a user meets it: help, usage errors, files that exist, writes
// that fail at every step, and the built program in a pipe.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sim/sim_files.h"
#include "records/deck_lock.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck {
namespace {

using test::Outcome;
using test::read_file;
using test::run_tool;
using test::ScopedTimeZone;
using test::TempDir;
using test::write_file;

std::vector<std::string> names_in(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    out.push_back(entry.path().filename().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(DeckTool, HelpAndVersionPrintAndEndWithZero) {
  PosixFileSystem files;
  const Outcome version = run_tool(files, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "vantro-deck " VANTRO_VERSION "\n");
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"import", "--help"}}) {
    const Outcome help = run_tool(files, arguments);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* told : {"Usage: ", "export DECK.HST", "import FILE", "check DECK.HST",
                             "stats DECK.HST", "--columns", "--replace", "--clip", "--force",
                             "--svg", "TZ", "NO_COLOR", "Exit status", "vantro-deck(1)"}) {
      EXPECT_NE(help.out.find(told), std::string::npos) << told;
    }
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80U) << line;
  }
}

TEST(DeckTool, AWrongCommandLineIsOneLineAndStatusTwo) {
  PosixFileSystem files;
  const std::vector<std::vector<std::string>> wrong = {
      {},
      {"convert", "x"},
      {"--frobnicate"},
      {"export"},
      {"export", "a", "b"},
      {"export", "a", "--format", "xml"},
      {"import", "words.tsv"},
      {"import", "-o", "X.HST"},
      {"import", "words.tsv", "-o", "X.HST", "--columns", "English,source"},
      {"import", "words.tsv", "-o", "X.HST", "--columns", "English,English"},
      {"check"},
      {"stats", "a", "--color", "sometimes"},
      {"export", "a", "--for", "anki", "--format", "csv"},
      {"export", "a", "--for", "anki", "-o", "words.xlsx"},
      {"export", "a", "--for", "mnemosyne", "-o", "words.csv"},
  };
  for (const std::vector<std::string>& arguments : wrong) {
    const Outcome outcome = run_tool(files, arguments);
    std::string shown;
    for (const std::string& a : arguments) shown += a + " ";
    EXPECT_EQ(outcome.status, 2) << shown;
    EXPECT_EQ(outcome.out, "") << shown;
    EXPECT_TRUE(outcome.err.starts_with("vantro-deck: ")) << shown << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
  }
}

TEST(DeckTool, AFileThatExistsIsReplacedOnlyWhenForced) {
  TempDir dir;
  PosixFileSystem files;
  const std::string words = (dir / "words.tsv").string();
  const std::string deck = (dir / "VANTRO.HST").string();
  write_file(words, "apple\tりんご\n");
  write_file(deck, "M[2]T[  1]L[1]D[ 8000][][old][deck]\r\n");
  const Outcome refused = run_tool(files, {"import", words, "-o", deck});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "vantro-deck: " + deck + ": exists; --force replaces it\n");
  EXPECT_EQ(read_file(deck), "M[2]T[  1]L[1]D[ 8000][][old][deck]\r\n");

  // A dangling link is a name in use too.
  const std::string link = (dir / "LINK.HST").string();
  std::filesystem::create_symlink(dir / "elsewhere", link);
  EXPECT_EQ(run_tool(files, {"import", words, "-o", link}).status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));

  const Outcome forced = run_tool(files, {"import", words, "-o", deck, "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(forced.out, deck + ": 1 card\n");
  EXPECT_EQ(read_file(deck), "M[2]T[  1]L[1]D[ 8000][][" + test::cp932("りんご") + "][apple]\r\n");

  // Export and the picture of the stats keep to the same rule.
  const std::string table = (dir / "out.tsv").string();
  write_file(table, "mine");
  EXPECT_EQ(run_tool(files, {"export", deck, "-o", table}).status, 1);
  EXPECT_EQ(run_tool(files, {"stats", deck, "--svg", table}).status, 1);
  EXPECT_EQ(read_file(table), "mine");
  EXPECT_EQ(run_tool(files, {"export", deck, "-o", table, "--force"}).status, 0);
  EXPECT_TRUE(read_file(table).starts_with("#separator:tab\n"));
}

// Regression: a deck a drill program had loaded was written over with --force, and the drill's
// save then put the old deck back.
TEST(DeckTool, ADeckADrillHasLoadedIsReadAsItIsButNeverWrittenOver) {
  ScopedTimeZone zone("JST-9");
  TempDir dir;
  PosixFileSystem files;
  const std::string words = (dir / "words.tsv").string();
  const std::string deck = (dir / "VANTRO.HST").string();
  write_file(words, "apple\tりんご\n");
  write_file(deck, test::demo_deck());
  std::optional<DeckLock> drill;
  int error = 0;
  ASSERT_EQ(DeckLock::take(files, deck, drill, error), DeckLock::Result::taken);

  const std::vector<std::vector<std::string>> writes = {
      {"import", words, "-o", deck},
      {"import", words, "-o", deck, "--force"},
      {"export", deck, "-o", deck, "--force"},
      {"stats", deck, "--svg", deck, "--force"},
  };
  for (const std::vector<std::string>& arguments : writes) {
    const Outcome refused = run_tool(files, arguments);
    EXPECT_EQ(refused.status, 1) << arguments.back();
    EXPECT_EQ(refused.err, "vantro-deck: " + deck +
                               ": a drill program (vantro or vantro-palm) has this deck loaded; "
                               "nothing written\n");
  }
  EXPECT_EQ(read_file(deck), test::demo_deck());
  for (const char* command : {"check", "stats", "export"}) {
    const Outcome read = run_tool(files, {command, deck});
    EXPECT_EQ(read.status, 0) << command;
    EXPECT_EQ(read.err, "") << command;
  }

  drill.reset();
  EXPECT_EQ(run_tool(files, {"import", words, "-o", deck, "--force"}).status, 0);
}

// Regression: C1 controls of a file name and bidirectional controls of a field reached the
// terminal raw in the tool's messages.
TEST(DeckTool, ControlAndBidiCharactersOfOutsideTextAreShownEscaped) {
  TempDir dir;
  PosixFileSystem files;
  struct Case {
    std::string name;
    std::string shown;
  };
  const Case names[] = {
      {"a\x9B"
       "2Jb.HST",
       "a\\x9B2Jb.HST"},
      {"a\xC2\x9B"
       "2Jb.HST",
       "a\\u009B2Jb.HST"},
      {"a\x1B[2Jb.HST", "a\\x1B[2Jb.HST"},
      {"\xE2\x80\xAE"
       "TSH.HST",
       "\\u202ETSH.HST"},
      {"りんご.HST", "りんご.HST"},
  };
  for (const Case& c : names) {
    const Outcome outcome = run_tool(files, {"check", (dir / c.name).string()});
    EXPECT_EQ(outcome.err, "vantro-deck: " + (dir / c.shown).string() + ": no such file\n")
        << c.shown;
  }
  const std::string words = (dir / "words.tsv").string();
  write_file(words, "app\xE2\x80\xAEle\tりんご\n");
  const Outcome refused = run_tool(files, {"import", words, "-o", (dir / "X.HST").string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("\"\\u202E\" (U+202E)"), std::string::npos) << refused.err;
  EXPECT_EQ(refused.err.find("\xE2\x80\xAE"), std::string::npos) << refused.err;
}

// Every operation of the write failed in turn, as a full or failing disk fails it: the target
// stays as it was (or absent), nothing else is left in the folder, and the user is told.
TEST(DeckTool, AWriteThatFailsAtAnyStepLeavesTheTargetAsItWas) {
  struct Fault {
    int error;
    bool short_transfer;
  };
  for (const bool existing : {false, true}) {
    for (const Fault fault : {Fault{ENOSPC, false}, Fault{EIO, false}, Fault{ENOSPC, true}}) {
      bool reached_the_end = false;
      int failed_writes = 0;
      for (int nth = 1; nth < 40 && !reached_the_end; ++nth) {
        TempDir dir;
        const std::string words = (dir / "words.tsv").string();
        const std::string deck = (dir / "VANTRO.HST").string();
        write_file(words, "apple\tりんご\nbear\tくま\n");
        const std::string old = "M[2]T[  1]L[1]D[ 8000][][old][deck]\r\n";
        if (existing) write_file(deck, old);
        const std::vector<std::string> before = names_in(dir.path());

        SimFiles files;
        files.fail_operation(nth, fault.error, fault.short_transfer);
        std::vector<std::string> arguments = {"import", words, "-o", deck};
        if (existing) arguments.push_back("--force");
        const Outcome outcome = run_tool(files, arguments);
        if (!files.fault_hit()) {
          EXPECT_EQ(outcome.status, 0) << outcome.err;
          reached_the_end = true;
          continue;
        }
        const std::string where = "fault at operation " + std::to_string(nth);
        // A failed sync of the folder after the rename does not undo a whole write, and it
        // is told.
        if (outcome.status == 0) {
          EXPECT_EQ(read_file(deck).substr(0, 4), "M[2]") << where;
          const std::string failed = files.log().at(static_cast<std::size_t>(nth - 1));
          // The folder's open or fsync; a failed close after a done fsync changes nothing.
          const bool folder = failed.ends_with(" " + dir.path().filename().string()) &&
                              !failed.starts_with("close ");
          EXPECT_EQ(outcome.err, folder ? "vantro-deck: " + deck +
                                              ": written, but its folder could not be synced: a "
                                              "power cut may yet undo it\n"
                                        : "")
              << where << ": " << failed;
          continue;
        }
        EXPECT_EQ(outcome.status, 1) << where;
        // The input is read through the same files, so the first faults fail the reading.
        const bool read = outcome.err.find("cannot be read: ") != std::string::npos;
        const bool written = outcome.err.find("cannot be written: ") != std::string::npos;
        // A lock refused for any reason but another holder stops the write too.
        const bool unlocked = outcome.err.find("cannot be locked here") != std::string::npos;
        EXPECT_TRUE(read || written || unlocked) << outcome.err;
        failed_writes += written ? 1 : 0;
        if (existing) {
          EXPECT_EQ(read_file(deck), old) << where;
        } else {
          EXPECT_FALSE(std::filesystem::exists(deck)) << where;
        }
        EXPECT_EQ(names_in(dir.path()), before) << where;
      }
      EXPECT_TRUE(reached_the_end);
      EXPECT_GE(failed_writes, 4);
    }
  }
}

TEST(DeckTool, StandardOutputThatCannotBeWrittenIsAFailure) {
  ScopedTimeZone zone("JST-9");
  TempDir dir;
  const std::string deck = (dir / "VANTRO.HST").string();
  write_file(deck, test::demo_deck());
  PosixFileSystem files;
  for (const char* command : {"export", "stats"}) {
    std::ostream broken(nullptr);
    std::ostringstream err;
    const char* argv[] = {"vantro-deck", command, deck.c_str()};
    const ToolEnvironment env{files, test::kNow};
    EXPECT_EQ(run_deck_tool(3, argv, broken, err, env), 1) << command;
    EXPECT_EQ(err.str(), "vantro-deck: standard output cannot be written\n");
  }
}

TEST(DeckTool, ADeckTheDrillProgramsRefuseIsNeitherExportedNorShown) {
  TempDir dir;
  PosixFileSystem files;
  const std::string deck = (dir / "VANTRO.HST").string();
  write_file(deck, "M[1]T[1]L[1]D[9000][a][b][c]\r\njust a note\r\n");
  for (const char* command : {"export", "stats"}) {
    const Outcome outcome = run_tool(files, {command, deck});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find(deck + ":2: not a card"), std::string::npos) << outcome.err;
  }
  const Outcome missing = run_tool(files, {"export", (dir / "NONE.HST").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("NONE.HST: no such file"), std::string::npos);

  // A deck that loses text is exported as the drill programs load it, and says what it loses.
  write_file(deck, "M[1]T[1]L[1]D[9000][a][b][" + std::string(55, 'c') + "]\r\n");
  const Outcome lossy = run_tool(files, {"export", deck, "--format", "csv"});
  EXPECT_EQ(lossy.status, 0);
  EXPECT_NE(lossy.out.find(std::string(50, 'c') + ",b,a,1,1,"), std::string::npos) << lossy.out;
  EXPECT_NE(lossy.err.find(deck + ":1: item 3 (English) is 55 bytes"), std::string::npos);
}

TEST(DeckTool, StatsWritesTheTextAndThePicture) {
  ScopedTimeZone zone("JST-9");
  TempDir dir;
  PosixFileSystem files;
  const std::string deck = (dir / "VANTRO.HST").string();
  write_file(deck, test::demo_deck());
  const std::string svg = (dir / "progress.svg").string();
  const Outcome plain = run_tool(files, {"stats", deck, "--svg", svg});
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_TRUE(plain.out.starts_with("VANTRO.HST: 431 cards")) << plain.out;
  EXPECT_EQ(plain.out.find('\x1b'), std::string::npos);
  EXPECT_TRUE(read_file(svg).starts_with("<?xml"));
  // On a terminal of 256 colours the cells are coloured, unless told otherwise.
  EXPECT_NE(run_tool(files, {"stats", deck}, "", true).out.find("\x1b[48;5;"), std::string::npos);
  EXPECT_EQ(run_tool(files, {"stats", deck, "--color", "never"}, "", true).out.find('\x1b'),
            std::string::npos);

  // Regression: a picture that exists was refused only after the whole text was printed.
  const Outcome taken = run_tool(files, {"stats", deck, "--svg", svg});
  EXPECT_EQ(taken.status, 1);
  EXPECT_EQ(taken.out, "");
  EXPECT_EQ(taken.err, "vantro-deck: " + svg + ": exists; --force replaces it\n");
  EXPECT_EQ(run_tool(files, {"stats", deck, "--svg", svg, "--force"}).status, 0);
}

// Regression: "-o vantro.hst" beside a VANTRO.HST wrote a second deck that the drill, which
// finds its fixed names in any case, never loads; with a drill holding VANTRO.HST the write
// even succeeded.
TEST(DeckTool, TheDrillsFixedNamesAreTheFilesItFindsInAnyCase) {
  ScopedTimeZone zone("JST-9");
  TempDir dir;
  PosixFileSystem files;
  const std::string words = (dir / "words.tsv").string();
  const std::string held = (dir / "VANTRO.HST").string();
  write_file(words, "apple\tりんご\n");
  write_file(held, test::demo_deck());
  {
    std::optional<DeckLock> drill;
    int error = 0;
    ASSERT_EQ(DeckLock::take(files, held, drill, error), DeckLock::Result::taken);
    const Outcome refused = run_tool(files, {"import", words, "-o", (dir / "vantro.hst").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(held + ": a drill program"), std::string::npos) << refused.err;
  }
  EXPECT_EQ(run_tool(files, {"import", words, "-o", (dir / "Vantro.Hst").string()}).status, 1);
  EXPECT_EQ(
      run_tool(files, {"import", words, "-o", (dir / "vantro.hst").string(), "--force"}).status, 0);
  EXPECT_EQ(read_file(held), test::card_line(test::kNewCard, "", "りんご", "apple"));
  EXPECT_FALSE(std::filesystem::exists(dir / "vantro.hst"));

  // A new file keeps the name given, and a name the drill does not know is as given.
  for (const char* name : {"vantro3.hst", "words.hst"}) {
    EXPECT_EQ(run_tool(files, {"import", words, "-o", (dir / name).string()}).status, 0) << name;
    EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
  }
  write_file(dir / "WORDS.HST", "other");
  EXPECT_EQ(
      run_tool(files, {"import", words, "-o", (dir / "words.hst").string(), "--force"}).status, 0);
  EXPECT_EQ(read_file(dir / "WORDS.HST"), "other");
}

// Regression: a deck on a file system without locks was written over with no word, though
// nothing kept a drill off it.
TEST(DeckTool, ADeckThatCannotBeLockedIsWrittenOverOnlyWhenTheUserSaysSo) {
  ScopedTimeZone zone("JST-9");
  TempDir dir;
  const std::string words = (dir / "words.tsv").string();
  const std::string deck = (dir / "VANTRO.HST").string();
  write_file(words, "apple\tりんご\n");
  write_file(deck, test::demo_deck());
  SimFiles files;
  files.fail_file("VANTRO.HST", "lock", ENOLCK);
  const Outcome refused = run_tool(files, {"import", words, "-o", deck, "--force"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "vantro-deck: " + deck + ": cannot be locked here (" +
                             std::strerror(ENOLCK) +
                             "), so a drill program could have it loaded; nothing written "
                             "(--unlocked writes it all the same)\n");
  EXPECT_EQ(read_file(deck), test::demo_deck());

  EXPECT_EQ(run_tool(files, {"import", words, "-o", deck, "--force", "--unlocked"}).status, 0);
  EXPECT_EQ(read_file(deck), test::card_line(test::kNewCard, "", "りんご", "apple"));
  // A new file has nothing to lock.
  EXPECT_EQ(run_tool(files, {"import", words, "-o", (dir / "VANTRO1.HST").string()}).status, 0);
}

// Regression: a wrong command line was told in the parser's words ("At Most 1 required but
// received 2", "The following argument was not expected").
TEST(DeckTool, AWrongCommandLineIsToldInTheToolsOwnWords) {
  PosixFileSystem files;
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"import", "a", "b", "c", "-o", "x"}, "unexpected arguments: b c"},
      {{"check", "a", "b"}, "unexpected argument: b"},
      {{"import", "-o", "a", "-o", "b", "x"}, "-o is given more than once"},
      {{"import", "x", "-o"}, "-o needs a value"},
      {{"import", "--format", "bogus", "x", "-o", "y"},
       "--format takes one of tsv, csv, xlsx, apkg, not bogus"},
      {{"stats", "a", "--color", "sometimes"},
       "--color takes one of auto, always, never, not sometimes"},
  };
  for (const auto& [arguments, told] : cases) {
    const Outcome outcome = run_tool(files, arguments);
    EXPECT_EQ(outcome.status, 2) << told;
    EXPECT_EQ(outcome.err, "vantro-deck: " + told + " (see vantro-deck --help)\n");
  }
}

// Regression: a tool killed while it wrote left NAME.tmpPID-N beside its target for good.
TEST(DeckTool, WhatAKilledToolLeftBesideItsTargetGoesAtTheNextWrite) {
  ScopedTimeZone zone("JST-9");
  TempDir dir;
  PosixFileSystem files;
  const std::string words = (dir / "words.tsv").string();
  write_file(words, "apple\tりんご\n");
  const std::filesystem::path dead = dir / "deck.hst.tmp999999999-3";
  const std::filesystem::path running = dir / "deck.hst.tmp1-7";  // init's: still running
  const std::filesystem::path other = dir / "other.hst.tmp999999999-3";
  for (const auto& path : {dead, running, other}) write_file(path, "half");
  EXPECT_EQ(run_tool(files, {"import", words, "-o", (dir / "deck.hst").string()}).status, 0);
  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_TRUE(std::filesystem::exists(running));
  EXPECT_TRUE(std::filesystem::exists(other));
}

// The built program, as a user runs it: the demo deck out to a pipe and back in.
TEST(DeckTool, TheProgramRoundTripsTheDemoDeckThroughAPipe) {
  TempDir dir;
  const std::string demo =
      (std::filesystem::path(VANTRO_SOURCE_DIR) / "data/demo/VANTRO.HST").string();
  const std::string deck = (dir / "COPY.HST").string();
  const std::string command = "TZ=America/Los_Angeles '" VANTRO_DECK_BINARY "' export '" + demo +
                              "' | '" VANTRO_DECK_BINARY "' import - -o '" + deck + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(read_file(deck), test::demo_deck());
  ASSERT_EQ(std::system(("'" VANTRO_DECK_BINARY "' check '" + deck + "' > /dev/null").c_str()), 0);
  EXPECT_NE(std::system("'" VANTRO_DECK_BINARY "' frobnicate 2> /dev/null"), 0);
}

}  // namespace
}  // namespace vantro::deck

namespace vantro::deck {
namespace {

// The built program in a shell, in a folder of its own: what it prints where, and how it ends.
struct ShellOutcome {
  int status = 0;
  std::string out;
  std::string err;
};

ShellOutcome run_shell(const test::TempDir& dir, const std::string& command) {
  const std::string line = "cd '" + dir.path().string() + "' && D='" VANTRO_DECK_BINARY "' && (" +
                           command + ") > out.txt 2> err.txt";
  const int raw = std::system(line.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(dir / "out.txt"),
          read_file(dir / "err.txt")};
}

TEST(DeckTool, TheCommandLineTellsOfProblemsOnStandardErrorAndReadsAndWritesDash) {
  TempDir dir;
  write_file(dir / "DECK.HST", test::demo_deck());
  write_file(dir / "words.tsv", "apple\tりんご\n");
  write_file(dir / "HALF.HST", "M[2]T[  1]L[1]D[ 8000][][][no meaning]\r\n" +
                                   test::card_line(test::kNewCard, "", "語", "word"));
  struct Case {
    const char* command;
    int status;
    std::string out;  // the start of standard output
    std::string err;  // all of standard error, or its start when it ends in "..."
  };
  const std::vector<Case> cases = {
      {"$D check /nonexistent", 1, "", "vantro-deck: /nonexistent: no such file\n"},
      {"$D check DECK.HST", 0, "DECK.HST: 431 cards, no problems\n", ""},
      {"$D export DECK.HST -o - | head -c 15", 0, "#separator:tab\n", ""},
      {"$D stats DECK.HST --svg - | head -c 5", 0, "<?xml", ""},
      {"cat DECK.HST | $D check -", 0, "standard input: 431 cards, no problems\n", ""},
      {"cat words.tsv | $D import - -o - | head -c 6", 0, "M[2]T[",
       "vantro-deck: standard output: 1 card\n"},
      {"$D export HALF.HST --for mnemosyne", 0, "word\t\t語\t\n",
       "vantro-deck: 1 card with no English or no Japanese left out..."},
      {"$D export DECK.HST -o deck.xlsx && head -c 2 deck.xlsx", 0, "deck.xlsx: 431 cards\nPK", ""},
      // Every write that fails fails the command, standard output's included.
      {"$D export DECK.HST -o /dev/full", 1, "",
       "vantro-deck: /dev/full: cannot be written: No space left on device\n"},
      {"$D export DECK.HST > /dev/full", 1, "",
       "vantro-deck: standard output cannot be written: No space left on device\n"},
      {"$D check DECK.HST > /dev/full", 1, "",
       "vantro-deck: standard output cannot be written: No space left on device\n"},
      {"$D --help > /dev/full", 1, "",
       "vantro-deck: standard output cannot be written: No space left on device\n"},
      {"$D stats DECK.HST > /dev/full", 1, "",
       "vantro-deck: standard output cannot be written: No space left on device\n"},
      {"$D stats DECK.HST --svg /dev/full > /dev/null", 1, "",
       "vantro-deck: /dev/full: cannot be written: No space left on device\n"},
      {"$D import words.tsv -o NEW.HST > /dev/full", 1, "",
       "vantro-deck: standard output cannot be written: No space left on device\n"},
  };
  for (const Case& c : cases) {
    const ShellOutcome outcome = run_shell(dir, c.command);
    EXPECT_EQ(outcome.status, c.status) << c.command << "\n" << outcome.err;
    EXPECT_TRUE(outcome.out.starts_with(c.out)) << c.command << "\n" << outcome.out;
    if (c.err.ends_with("...")) {
      EXPECT_TRUE(outcome.err.starts_with(c.err.substr(0, c.err.size() - 3))) << c.command << "\n"
                                                                              << outcome.err;
    } else {
      EXPECT_EQ(outcome.err, c.err) << c.command;
    }
  }
  // "-" named no file, and the deck whose summary could not be printed was written whole.
  EXPECT_FALSE(std::filesystem::exists(dir / "-"));
  EXPECT_EQ(read_file(dir / "NEW.HST"), test::card_line(test::kNewCard, "", "りんご", "apple"));
}

}  // namespace
}  // namespace vantro::deck
