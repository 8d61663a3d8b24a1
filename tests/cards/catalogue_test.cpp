#include "cards/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "card_format/read_line.h"
#include "console/program_exit.h"
#include "console/text.h"
#include "editions/desktop/desktop_edition.h"
#include "platform/screen/screen.h"
#include "platform/sim/sim_machine.h"
#include "run/context.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

using test::TempDir;
using test::write_file;

constexpr const char* kHeading =
    " ***********　読み込むデータファイルを選択してください [ ESC 中止 ] ***********";

// The screen as the load loop shows it: cleared, a line feed, the catalogue.
struct Shown {
  std::string screen;
  DeckFileNames files;
  bool ended = false;
  bool waiting = false;
};

Shown show_catalogue(const std::filesystem::path& dir, const std::string& keys,
                     std::vector<int> extended = {}) {
  SimMachine sim;
  for (int code : extended) sim.press(code);
  sim.type(keys);
  Context ctx{sim, desktop_edition(), dir};
  ctx.deck_files.history = "untouched";
  Shown shown;
  try {
    ctx.console.clear_screen();
    ctx.console.print("\n");
    choose_data_file(ctx);
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
    shown.ended = true;
  } catch (const SimOutOfInput&) {
    shown.waiting = true;
  }
  shown.screen = sim.screen().dump();
  shown.files = ctx.deck_files;
  return shown;
}

// A whole screen: the given rows (ASCII ones longer than 80 columns wrap, as the console
// wraps them), then empty rows down to row 25.
std::string screen_of(const std::vector<std::string>& rows) {
  std::string out;
  std::size_t count = 0;
  for (const std::string& row : rows) {
    const bool ascii = std::all_of(row.begin(), row.end(), [](char c) { return c > 0; });
    const std::size_t width = ascii ? 80 : row.size() + 1;
    for (std::size_t at = 0; at == 0 || at < row.size(); at += width, ++count) {
      out += row.substr(at, width) + "\n";
    }
  }
  for (; count < 25; ++count) out += "\n";
  return out;
}

std::vector<std::string> catalogue_rows(const std::vector<std::string>& titles) {
  std::vector<std::string> rows = {"", kHeading};
  for (int k = 0; k < 11; ++k) {
    const std::string number = k == 10 ? "A" : std::to_string(k);
    const std::string name = k == 0 ? "VANTRO.HST  " : "VANTRO" + std::to_string(k) + ".HST ";
    std::string title = k < static_cast<int>(titles.size()) ? titles[k] : "";
    // Widths count CP932 bytes, as the screen does.
    const std::size_t width = sjis(title).size();
    if (width < 50) title.append(50 - width, ' ');
    std::string row = "   (  " + number + "  ) " + name + " [ " + title + " ]";
    if (k == 10) row = "   (  A  ) VANTRO10.HST [ " + title + " ]";
    rows.push_back(row);
  }
  return rows;
}

TEST(Catalogue, WithoutTitleListEveryFileSaysSo) {
  TempDir dir;
  const Shown shown = show_catalogue(dir.path(), "");
  EXPECT_TRUE(shown.waiting);
  EXPECT_EQ(
      shown.screen,
      screen_of(catalogue_rows(std::vector<std::string>(11, "NO TITLE( not exist VANTRO.LST )"))));
  // Spot-check the first line against its description, byte for byte.
  EXPECT_EQ(
      shown.screen.substr(shown.screen.find("   (  0"), 79),
      "   (  0  ) VANTRO.HST   [ NO TITLE( not exist VANTRO.LST )" + std::string(18, ' ') + " ]\n");
}

TEST(Catalogue, TitlesComeFromTheTitleList) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> titles;  // as shown, UTF-8
  };
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "title " + std::to_string(i) + "\r\n";
  std::vector<std::string> first_eleven;
  for (int i = 0; i < 11; ++i) first_eleven.push_back("title " + std::to_string(i));
  const std::string ninety = std::string(78, 'a') + std::string(12, 'b');
  const std::string sixty(60, 's');
  const std::vector<Case> cases = {
      {"three lines", "英単語\r\n\r\nidioms", {"英単語", "", "idioms"}},
      {"twenty lines show the first eleven", twenty, first_eleven},
      {"a 90-byte line runs over into the next number",
       ninety + "\r\nnext\r\n",
       {std::string(78, 'a'), std::string(12, 'b'), "next"}},
      {"control characters dropped",
       "a\tb\x1b"
       "c\n",
       {"abc"}},
      {"an empty file", "", {}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string bytes = c.file;
    // The file holds CP932; write the Japanese title in it as such.
    if (bytes.find("英単語") != std::string::npos) {
      bytes.replace(bytes.find("英単語"), std::string("英単語").size(), "\x89\x70\x92\x50\x8c\xea");
    }
    write_file(dir / "vantro.lst", bytes);
    const Shown shown = show_catalogue(dir.path(), "");
    EXPECT_EQ(shown.screen, screen_of(catalogue_rows(c.titles))) << c.name;
  }

  // A title list that exists but cannot be read gives lines without titles.
  {
    TempDir unreadable;
    std::filesystem::create_directory(unreadable / "VANTRO.LST");
    EXPECT_EQ(show_catalogue(unreadable.path(), "").screen, screen_of(catalogue_rows({})));
  }

  // A title longer than 50 bytes pushes its closing bracket to the right.
  TempDir dir;
  write_file(dir / "VANTRO.LST", sixty + "\n");
  const Shown shown = show_catalogue(dir.path(), "");
  EXPECT_EQ(shown.screen, screen_of(catalogue_rows({sixty})));
  EXPECT_NE(shown.screen.find("[ " + sixty.substr(0, 54) + "\n" + sixty.substr(54) + " ]\n"),
            std::string::npos);
}

// Regression: a lead byte at a line's end took the CR of its CR LF (a raw CR in the title), and
// a 76-byte title with a lead byte after it moved every later title down one number, where the
// same list with LF endings did neither. Either line end reads the same titles.
TEST(Catalogue, EitherLineEndReadsTheSameTitles) {
  const std::string lists[] = {
      "abc\x82\nnext\nthird\n",
      std::string(76, 't') + "\x82\nsecond\nthird\n",
      "\x82\n\x82\xa0\n\n",
  };
  for (const std::string& lf : lists) {
    std::string cr_lf;
    for (const char c : lf) cr_lf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    MemoryStream a(lf);
    MemoryStream b(cr_lf);
    const std::vector<std::string> titles = read_titles(a.get());
    EXPECT_EQ(read_titles(b.get()), titles) << testing::PrintToString(lf);
    for (const std::string& title : titles) EXPECT_EQ(title.find('\r'), std::string::npos);
  }
}

TEST(Catalogue, KeysChooseTheFourFileNames) {
  struct Case {
    const char* name;
    std::string keys;
    std::vector<int> extended;
    DeckFileNames files;
  };
  const std::vector<Case> cases = {
      {"0", "0", {}, {"VANTRO.HST", "VANTRO.TXT", "VANTRO.DOC", "VANTRO.SCO"}},
      {"7", "7", {}, {"VANTRO7.HST", "VANTRO7.TXT", "VANTRO7.DOC", "VANTRO7.SCO"}},
      {"A", "A", {}, {"VANTRO10.HST", "VANTRO10.TXT", "VANTRO10.DOC", "VANTRO10.SCO"}},
      {"other keys first, then a",
       "bZ\r ;a",
       {256 + 59},
       {"VANTRO10.HST", "VANTRO10.TXT", "VANTRO10.DOC", "VANTRO10.SCO"}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const Shown shown = show_catalogue(dir.path(), c.keys, c.extended);
    EXPECT_FALSE(shown.waiting) << c.name;
    EXPECT_EQ(shown.files.history, c.files.history) << c.name;
    EXPECT_EQ(shown.files.full_listing, c.files.full_listing) << c.name;
    EXPECT_EQ(shown.files.bilingual_listing, c.files.bilingual_listing) << c.name;
    EXPECT_EQ(shown.files.score, c.files.score) << c.name;
  }
  // Ignored keys leave the names alone and the catalogue waiting.
  const Shown ignored = show_catalogue(dir.path(), "bZ!", {256 + 59});
  EXPECT_TRUE(ignored.waiting);
  EXPECT_EQ(ignored.files.history, "untouched");

  // An extended key is 0 and then its scan code, each read as a key: 0 is ignored, and the
  // scan code of F7 (65) is the code of A.
  const Shown f7 = show_catalogue(dir.path(), "3", {256 + 65});
  EXPECT_EQ(f7.files.history, "VANTRO10.HST");
  const Shown arrows = show_catalogue(dir.path(), "", {256 + 72, 256 + 80, 256 + 59});
  EXPECT_TRUE(arrows.waiting);
  EXPECT_EQ(arrows.files.history, "untouched");
}

TEST(Catalogue, EscClearsTheScreenAndEnds) {
  TempDir dir;
  const Shown shown = show_catalogue(dir.path(), "\x1b");
  EXPECT_TRUE(shown.ended);
  EXPECT_EQ(shown.screen, screen_of({}));
  EXPECT_EQ(shown.files.history, "untouched");
}

}  // namespace
}  // namespace vantro
