#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>

#include "platform/screen/grid_model.h"
#include "platform/screen/screen.h"
#include "tests/platform/screen_dump.h"

namespace vantro {
namespace {

using test::cursor_of;
using test::dump_of;
using test::screen_with;
using test::sj;

constexpr const char* kBad = "\xEF\xBF\xBD";

TEST(ScreenWide, ATwoByteCharacterFillsALeadAndATrailCell) {
  Screen screen;
  screen.feed(sj("あ") + "x");
  const Grid& grid = screen.grid();
  EXPECT_EQ(grid.at(1, 1), (Cell{0x82, 0xA0, CellKind::lead, Tint::none}));
  EXPECT_EQ(grid.at(1, 2).kind, CellKind::trail);
  EXPECT_EQ(grid.at(1, 3).first, 'x');
  EXPECT_EQ(cursor_of(screen), std::make_pair(1, 4));
}

// A double-width character never straddles the right edge: column 80 is left blank.
TEST(ScreenWide, ACharacterAtColumn80GoesToTheNextLine) {
  Screen screen;
  screen.feed("\033[1;80HX\033[1;80H" + sj("あ"));
  EXPECT_EQ(screen.dump(), screen_with({{2, "あ"}}));
  EXPECT_EQ(cursor_of(screen), std::make_pair(2, 3));
  EXPECT_TRUE(wide_characters_intact(screen.grid()));
}

TEST(ScreenWide, ACharacterAtColumn79EndsTheLine) {
  Screen screen;
  screen.feed("\033[1;79H" + sj("あ"));
  EXPECT_EQ(screen.dump(), screen_with({{1, std::string(78, ' ') + "あ"}}));
  EXPECT_EQ(cursor_of(screen), std::make_pair(2, 1));
}

TEST(ScreenWide, ACharacterAtTheLastCellScrollsTheScreen) {
  EXPECT_EQ(dump_of("top\033[25;80H" + sj("字")), screen_with({{25, "字"}}));
}

TEST(ScreenWide, TheTwoBytesPairEvenInSeparateWrites) {
  Screen split;
  split.feed("a\x82");
  EXPECT_EQ(split.dump(), screen_with({{1, "a"}}));
  split.feed("\xA0");
  Screen whole;
  whole.feed("a" + sj("あ"));
  EXPECT_EQ(split.grid(), whole.grid());
}

TEST(ScreenWide, OverwritingEitherHalfBlanksTheOtherHalf) {
  struct Case {
    const char* locate;
    std::string text;
    std::string row1;
  };
  const Case cases[] = {
      {"\033[1;1H", "X", "X いう"},      {"\033[1;2H", "X", " Xいう"},
      {"\033[1;2H", sj("え"), " え う"}, {"\033[1;3H", sj("え"), "あえう"},
      {"\033[1;4H", "XY", "あ XY"},      {"\033[1;6H", "X", "あい X"},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.feed(sj("あいう") + c.locate + c.text);
    EXPECT_EQ(screen.row_text(1), c.row1) << c.locate + 1;
    EXPECT_TRUE(wide_characters_intact(screen.grid())) << c.locate + 1;
  }
}

TEST(ScreenWide, EraseToEndOfLineFromEitherHalfTakesTheWholeCharacter) {
  EXPECT_EQ(dump_of(sj("あいう") + "\033[1;4H\033[K"), screen_with({{1, "あ"}}));
  EXPECT_EQ(dump_of(sj("あいう") + "\033[1;3H\033[K"), screen_with({{1, "あ"}}));
}

TEST(ScreenWide, ClearAndScrollKeepCharactersWhole) {
  Screen screen;
  screen.feed(sj("漢字") + "\033[25;1H" + sj("かな") + "\n");
  EXPECT_EQ(screen.dump(), screen_with({{24, "かな"}}));
  EXPECT_TRUE(wide_characters_intact(screen.grid()));
  screen.feed("\033[2J");
  EXPECT_EQ(screen.grid().cells, Grid{}.cells);
}

// A lead byte cut off from its trail (a text clipped mid-character) must not swallow the
// line feed or escape sequence after it.
TEST(ScreenWide, ALeadByteWithoutATrailIsOneCellAndTheNextByteStillActs) {
  EXPECT_EQ(dump_of("a\x82\nb"), screen_with({{1, std::string("a") + kBad}, {2, "b"}}));
  EXPECT_EQ(dump_of("zz\x82\033[2Jc"), screen_with({{1, "c"}}));
  EXPECT_EQ(dump_of("\x82 x"), screen_with({{1, std::string(kBad) + " x"}}));
}

TEST(ScreenWide, SingleCellHighBytes) {
  struct Case {
    std::string bytes;
    std::string row1;
    int cursor_column;
  };
  const Case cases[] = {
      {sj("ｽﾍﾟｰｽ"), "ｽﾍﾟｰｽ", 6},
      {"\xFC\x40", std::string(kBad) + "@", 3},  // 0xFC is no lead byte here
      {"\x80\xA0\xFD\xFF", std::string(kBad) + kBad + kBad + kBad, 5},
      {"\x85\x40", kBad, 3},  // a pair CP932 leaves unassigned still takes two cells
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.feed(c.bytes);
    EXPECT_EQ(screen.row_text(1), c.row1);
    EXPECT_EQ(screen.grid().cursor_column, c.cursor_column);
  }
}

// A run of text is stored in one go; it must leave the grid as writing its bytes one by one
// does, wherever it starts and ends: on either half of a wide character, across the right edge,
// on the last row where it scrolls, over tinted cells.
TEST(ScreenWide, ARunOfTextEqualsItsBytesWrittenOneByOne) {
  Screen background;
  background.feed(sj("あいうえお") + "ab" + sj("漢") + "\033[1;75H" + sj("かきく") + "\033[25;75H" +
                  sj("字字"));
  background.set_tint(Tint::blue);
  const Grid start = background.grid();
  ASSERT_EQ(start.at(1, 3).kind, CellKind::lead);
  ASSERT_EQ(start.at(25, 78).kind, CellKind::trail);
  const std::string texts[] = {"X", "XY", "XYZ", std::string(9, 'q'), std::string(170, 'r')};
  for (const int row : {1, 25}) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      for (const std::string& text : texts) {
        Grid run = start;
        run.cursor_row = row;
        run.cursor_column = column;
        Grid bytes = run;
        write_singles(run, text);
        for (const char c : text) write_single(bytes, static_cast<std::uint8_t>(c));
        ASSERT_EQ(run, bytes) << row << ";" << column << " " << text.size();
        ASSERT_TRUE(wide_characters_intact(run));
      }
    }
  }
}

// A run of two-byte characters is stored in one go too: it must leave the grid as writing each
// character in turn does, from either half of a wide character, at column 79 and 80, on the last
// row, over tinted cells.
TEST(ScreenWide, ARunOfTwoByteCharactersEqualsThemWrittenOneByOne) {
  Screen background;
  background.feed(sj("あいうえお") + "ab" + sj("漢") + "\033[1;75H" + sj("かきく") + "\033[25;75H" +
                  sj("字字"));
  background.set_tint(Tint::magenta);
  const Grid start = background.grid();
  const std::string runs[] = {sj("あ"), sj("あい"), sj("あいう"), sj("漢字漢字漢字漢字漢"),
                              std::string(170, '\x88') /* 85 of 0x8888 */};
  for (const int row : {1, 25}) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      for (const std::string& pairs : runs) {
        Grid run = start;
        run.cursor_row = row;
        run.cursor_column = column;
        Grid each = run;
        write_pairs(run, pairs);
        for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
          write_pair(each, static_cast<std::uint8_t>(pairs[i]),
                     static_cast<std::uint8_t>(pairs[i + 1]));
        }
        ASSERT_EQ(run, each) << row << ";" << column << " " << pairs.size();
        ASSERT_TRUE(wide_characters_intact(run));
      }
    }
  }
}

// Text is looked at eight bytes at a time: every byte that is no text must end the run where it
// stands, whichever of the eight it is.
TEST(ScreenWide, ARunOfTextEndsAtTheFirstByteThatIsNoText) {
  for (int byte = 0; byte < 0x100; ++byte) {
    for (std::size_t at = 0; at < 16; ++at) {
      std::string stream(17, 'a');
      stream[at] = static_cast<char>(byte);
      stream += "\x82\xA0";
      Screen whole;
      whole.feed(stream);
      Screen bytes;
      for (const char c : stream) bytes.feed(std::string_view(&c, 1));
      ASSERT_EQ(whole.grid(), bytes.grid()) << byte << " at " << at;
    }
  }
}

// Whatever arrives, in whatever pieces, the grid keeps every double-width character whole
// and the cursor on the screen; and the pieces do not change the result.
TEST(ScreenWide, RandomStreamsInRandomPiecesKeepTheGridSound) {
  const std::string alphabet = "\033[;>0123456789HJKmhl \n\r\b\t\a" + sj("あ漢ｱ") + "\x81\xFC\x7F";
  std::mt19937 random(1234);
  for (int round = 0; round < 200; ++round) {
    std::string stream;
    const int length = std::uniform_int_distribution<int>(0, 3000)(random);
    for (int i = 0; i < length; ++i) {
      stream +=
          alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    }
    Screen whole;
    whole.feed(stream);
    Screen pieces;
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t size = std::uniform_int_distribution<std::size_t>(1, 7)(random);
      pieces.feed(std::string_view(stream).substr(at, size));
      at += size;
    }
    ASSERT_EQ(pieces.grid(), whole.grid()) << round;
    ASSERT_TRUE(wide_characters_intact(whole.grid())) << round;
    ASSERT_GE(whole.grid().cursor_row, 1);
    ASSERT_LE(whole.grid().cursor_row, kScreenRows);
    ASSERT_GE(whole.grid().cursor_column, 1);
    ASSERT_LE(whole.grid().cursor_column, kScreenColumns);
  }
}

}  // namespace
}  // namespace vantro
