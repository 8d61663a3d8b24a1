// The check agrees with the drill programs' load on every file of the load's own tests: what
// the load refuses, the check reports on the same line; what the load asks about, the check
// names line by line; what the load takes as it is, the check passes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cards/history_load.h"
#include "deck_tool/model/counted.h"
#include "editions/desktop/desktop_edition.h"
#include "platform/sim/sim_machine.h"
#include "run/context.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck {
namespace {

using test::TempDir;
using test::write_file;

struct Case {
  enum class Kind { file, missing, fifo, device };
  const char* name;
  std::string file;
  Kind kind = Kind::file;
};

std::string repeated(const std::string& line, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += line;
  return out;
}

std::vector<Case> load_test_files() {
  const std::string card = "M[2]T[1]L[1]D[9000][a][b][c]\r\n";
  return {
      {"nine cards, blank lines, LF and CR LF, two that lose text",
       "M[]T[]L[]D[][\x82\xe8\x82\xf1\x82\xb2][][apple]\r\n\r\nM[0]T[0]L[7]D[100][a][b][c]\n"
       "M[1]T[  12]L[6]D[32000][a][b][c]\r\n   \r\nM[2]T[3]L[2]D[-25536][a][b][c]\r\n"
       "M[2]T[3]L[2]D[9000][" +
           std::string(29, 'x') + "\x82\xa9yyyy][b][c][fourth]\r\nM[2]T[3]L[2]D[9000][a][b][" +
           std::string(200, 'w') +
           "]\r\nM[1]T[4]L[3]D[300000][a][b][c]\r\nM[1]T[4]L[3]D[9000][a][b][c]\r\n"
           "M[1]T[4]L[3]D[9000][a][b][last"},
      {"one card", "M[1]T[1]L[1]D[9000][a][b][c]\r\n"},
      {"no lines but blank ones", "\r\n\r\n"},
      {"a line without seven fields",
       "M[1]T[1]L[1]D[9000][a][b][c]\r\n\r\nM[1]T[1]L[1]D[9000][a][b]\r\nM[1]T[1]L[1]D[9000][a][b]["
       "c]\r\n"},
      {"a line of plain text", "just a note\r\n"},
      {"more than 5000 cards", repeated(card, 5001)},
      {"a UTF-8 file", "M[2]T[1]L[1]D[9000][りんご][apple][林檎]\r\n"},
      {"a UTF-8 file marked by its BOM", "\xEF\xBB\xBFM[2]T[1]L[1]D[9000][a][b][c]\r\n"},
      {"a file far larger than any deck", std::string((4 << 20) + 1, ' ')},
      {"CR alone ends a line", "M[1]T[2]L[3]D[9000][a][b][c]\rM[2]T[1]L[1]D[9000][d][e][f]\r"},
      {"text the format cannot keep",
       "M[1]T[2]L[3]D[9000][a][b][c]\r\nM[1]T[2]L[3]D[9000][a][b][c]   \r\n"
       "M[1]T[2]L[3]D[9000][a][b][c]M[2]T[1]L[1]D[9000][d][e][f]\r\nM[1]T[2]L[3]D[9000][" +
           std::string(31, 'x') + "][b][c]\r\n"},
      {"5000 cards", repeated("M[2]T[1]L[2]D[9000][a][b][c]\r\n", 5000) + "\r\n"},
      {"a missing file", "", Case::Kind::missing},
      {"a FIFO", "", Case::Kind::fifo},
      {"a device", "", Case::Kind::device},
  };
}

// What the load did, read off its screen.
struct LoadVerdict {
  int cards = 0;
  int refused_line = -1;  // -1 not refused, 0 refused as a whole file
  int lines_losing_text = 0;
  int first_line_losing_text = 0;
};

LoadVerdict load(const std::filesystem::path& dir) {
  SimMachine sim;
  Context ctx{sim, desktop_edition(), dir};
  ctx.deck_files.history = "VANTRO.HST";
  // RET loads a deck that loses text; the key after a refusal or a listing is taken too.
  sim.type("\r");
  LoadVerdict verdict;
  verdict.cards = load_history(ctx);
  const std::string screen = sim.screen().dump();
  std::smatch match;
  if (std::regex_search(
          screen, match,
          std::regex("の (\\d+) 行目は、カードの形|は (\\d+) 行目で \\d+ 枚を超え"))) {
    verdict.refused_line = std::stoi(match[1].matched ? match[1].str() : match[2].str());
  } else if (screen.find("UTF-8 で書かれています") != std::string::npos ||
             screen.find("大きすぎます") != std::string::npos) {
    verdict.refused_line = 0;
  }
  if (std::regex_search(screen, match,
                        std::regex("の (\\d+) 行は、一部の文字を保存できません。 】\\n +最初は "
                                   "(\\d+) 行目"))) {
    verdict.lines_losing_text = std::stoi(match[1].str());
    verdict.first_line_losing_text = std::stoi(match[2].str());
  }
  return verdict;
}

struct CheckLine {
  int line = 0;
  std::string text;
};

TEST(Check, AgreesWithTheLoadOnEveryFileOfItsTests) {
  int clean = 0, refused = 0, asked = 0, nothing = 0;
  for (const Case& c : load_test_files()) {
    TempDir dir;
    const std::filesystem::path deck = dir / "VANTRO.HST";
    switch (c.kind) {
      case Case::Kind::file:
        write_file(deck, c.file);
        break;
      case Case::Kind::missing:
        break;
      case Case::Kind::fifo:
        ASSERT_EQ(::mkfifo(deck.c_str(), 0600), 0);
        break;
      case Case::Kind::device:
        std::filesystem::create_symlink("/dev/zero", deck);
        break;
    }
    const LoadVerdict verdict = load(dir.path());

    PosixFileSystem files;
    const test::Outcome check = test::run_tool(files, {"check", deck.string()});
    std::vector<CheckLine> lines;
    // A file that cannot be read as a deck at all is told of on standard error.
    std::string told = check.out;
    std::istringstream err(check.err);
    for (std::string line; std::getline(err, line);) {
      ASSERT_TRUE(line.starts_with("vantro-deck: ")) << c.name << ": " << line;
      told += line.substr(13) + "\n";
    }
    std::istringstream out(told);
    const std::string prefix = deck.string() + ":";
    for (std::string line; std::getline(out, line);) {
      ASSERT_TRUE(line.starts_with(prefix)) << c.name << ": " << line;
      const std::string rest = line.substr(prefix.size());
      CheckLine parsed;
      if (!rest.empty() && rest[0] >= '0' && rest[0] <= '9') {
        parsed.line = std::stoi(rest);
        parsed.text = rest.substr(rest.find(' ') + 1);
      } else {
        parsed.text = rest.substr(1);
      }
      lines.push_back(parsed);
    }
    ASSERT_FALSE(lines.empty()) << c.name;

    if (verdict.cards > 0 && verdict.lines_losing_text == 0) {
      EXPECT_EQ(check.status, 0) << c.name << "\n" << check.out;
      EXPECT_EQ(lines.at(0).text, counted(verdict.cards, "card") + ", no problems") << c.name;
      ++clean;
      continue;
    }
    EXPECT_EQ(check.status, 1) << c.name;
    if (verdict.refused_line >= 0) {
      EXPECT_EQ(verdict.cards, 0) << c.name;
      EXPECT_EQ(lines.at(0).line, verdict.refused_line) << c.name << ": " << lines.at(0).text;
      ++refused;
    } else if (verdict.lines_losing_text > 0) {
      std::set<int> losing;
      for (const CheckLine& l : lines) losing.insert(l.line);
      EXPECT_EQ(static_cast<int>(losing.size()), verdict.lines_losing_text) << c.name;
      EXPECT_EQ(*losing.begin(), verdict.first_line_losing_text) << c.name;
      ++asked;
    } else {
      // Nothing loaded, nothing refused: a file with no cards, or none at all.
      EXPECT_EQ(verdict.cards, 0) << c.name;
      EXPECT_EQ(lines.size(), 1U) << c.name;
      ++nothing;
    }
  }
  // Each way the load can go was met, as often as the load's tests meet it.
  EXPECT_EQ(clean, 3);
  EXPECT_EQ(refused, 6);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(nothing, 4);
}

TEST(Check, NamesEveryProblemAndWhatEachLineLoses) {
  TempDir dir;
  const std::string deck = (dir / "deck.hst").string();
  write_file(deck, "M[1]T[1]L[1]D[9000][a][b][c]\r\nnote\r\nM[1]T[1]L[1]D[9000][" +
                       std::string(31, 'x') + "][b][" + std::string(29, 'c') + "\x82\xa0" +
                       std::string(20, 'c') +
                       "]\r\nM[1]T[1]L[1]D[9000][a][b][c][d]\r\n\r\nmore\r\n");
  PosixFileSystem files;
  const test::Outcome check = test::run_tool(files, {"check", deck});
  EXPECT_EQ(check.status, 1);
  const std::string not_a_card =
      "not a card: a card's line holds seven bracketed fields, "
      "M[ ]T[ ]L[ ]D[ ][item 1][item 2][item 3]\n";
  EXPECT_EQ(check.out, deck + ":2: " + not_a_card + deck +
                           ":3: item 1 (note) is 31 bytes; the deck keeps its first 30\n" + deck +
                           ":3: item 3 (English) is 51 bytes; the deck keeps its first 50\n" +
                           deck +
                           ":4: text after the seventh \"]\" is dropped (a second card on the "
                           "line?)\n" +
                           deck + ":6: " + not_a_card);
}

}  // namespace
}  // namespace vantro::deck
