#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/screen/screen.h"
#include "tests/platform/screen_dump.h"

namespace vantro {
namespace {

using test::cursor_of;
using test::dump_of;
using test::screen_with;

constexpr const char* kEsc = "\xEF\xBF\xBD";  // how a lone ESC cell reads back

TEST(ScreenSequences, ClearScreenErasesAndHomesSoTextStartsAtTopLeft) {
  EXPECT_EQ(dump_of("old text\033[10;10Hmore\033[2JHello"), screen_with({{1, "Hello"}}));
}

TEST(ScreenSequences, LocateMovesTheCursorAndClampsToTheScreen) {
  struct Case {
    const char* sequence;
    std::pair<int, int> cursor;
  };
  const Case cases[] = {
      {"\033[11;1H", {11, 1}},
      {"\033[1;1H", {1, 1}},
      {"\033[25;80H", {25, 80}},
      {"\033[H", {1, 1}},
      {"\033[7H", {7, 1}},
      {"\033[;7H", {1, 7}},
      {"\033[3;H", {3, 1}},
      {"\033[0;0H", {1, 1}},
      {"\033[007;040H", {7, 40}},
      {"\033[26;81H", {25, 80}},
      {"\033[99999999999;1H", {25, 1}},  // a parameter past int's range must not overflow
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.feed("\033[5;5H");
    screen.feed(c.sequence);
    EXPECT_EQ(cursor_of(screen), c.cursor) << c.sequence + 1;
    screen.feed("X");
    const int row = c.cursor == std::make_pair(25, 80) ? 24 : c.cursor.first;  // it scrolled
    EXPECT_EQ(screen.grid().at(row, c.cursor.second).first, 'X') << c.sequence + 1;
  }
}

TEST(ScreenSequences, ClearToEndOfLineKeepsTheCursorWhereItIs) {
  EXPECT_EQ(dump_of("first line\r\nabcdefgh\033[2;4H\033[KXY"),
            screen_with({{1, "first line"}, {2, "abcXY"}}));
}

TEST(ScreenSequences, AttributesOffChangesNothingVisible) {
  Screen screen;
  screen.feed("ab\033[0mc\033[md");
  EXPECT_EQ(screen.dump(), screen_with({{1, "abcd"}}));
  EXPECT_EQ(cursor_of(screen), std::make_pair(1, 5));
}

TEST(ScreenSequences, CursorAndFunctionKeyLineSwitches) {
  struct Case {
    const char* sequences;
    bool cursor_visible;
    bool function_key_line;
  };
  const Case cases[] = {
      {"", true, true},
      {"\033[>5h", false, true},
      {"\033[>5h\033[>5l", true, true},
      {"\033[>1h", true, false},
      {"\033[>1h\033[>1l", true, true},
      {"\033[>5h\033[>1h", false, false},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.feed(c.sequences);
    EXPECT_EQ(screen.grid().cursor_visible, c.cursor_visible) << c.sequences;
    EXPECT_EQ(screen.function_key_line(), c.function_key_line) << c.sequences;
    EXPECT_EQ(screen.dump(), screen_with({})) << c.sequences;
    EXPECT_EQ(cursor_of(screen), std::make_pair(1, 1)) << c.sequences;
  }
}

TEST(ScreenSequences, SequencesTheConsoleDoesNotKnowShowAsText) {
  struct Case {
    std::string bytes;
    std::string row1;
  };
  const std::string esc = kEsc;
  const Case cases[] = {
      {"\033[J", esc + "[J"},
      {"\033[1J", esc + "[1J"},
      {"\033[2;2J", esc + "[2;2J"},
      {"\033[1K", esc + "[1K"},
      {"\033[1m", esc + "[1m"},
      {"\033[>3h", esc + "[>3h"},
      {"\033[>5;1h", esc + "[>5;1h"},
      {"\033[5h", esc + "[5h"},
      {"\033[?25l", esc + "[?25l"},
      {"\033[1;2;3H", esc + "[1;2;3H"},
      {"\033[>>5h", esc + "[>>5h"},
      {"\033x", esc + "x"},
      {"\033", esc},
      {"\033[2" + test::sj("あ") + "J", esc + "[2あJ"},
      {"\033[" + std::string(20, '1') + "H", esc + "[" + std::string(20, '1') + "H"},
      {"\033\033[1;3HZ", esc + " Z"},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.feed(c.bytes);
    screen.feed("\r\n");  // ends a sequence still open, as the next output would
    EXPECT_EQ(screen.row_text(1), c.row1) << c.bytes.substr(1);
  }
}

TEST(ScreenSequences, ABrokenSequenceStillActsOnTheByteThatBrokeIt) {
  EXPECT_EQ(dump_of("\033[12\nnext"), screen_with({{1, std::string(kEsc) + "[12"}, {2, "next"}}));
}

TEST(ScreenSequences, SequencesSplitAcrossWritesAreInterpretedWhole) {
  const std::string stream =
      "\033[2Jtitle\033[11;1H\033[Kline\033[>5h\033[0m\033[3;70Hend" + test::sj("漢字");
  Screen whole;
  whole.feed(stream);
  Screen bytewise;
  for (const char c : stream) bytewise.feed(std::string(1, c));
  EXPECT_EQ(bytewise.grid(), whole.grid());
  EXPECT_EQ(whole.dump(),
            screen_with({{1, "title"}, {3, std::string(69, ' ') + "end漢字"}, {11, "line"}}));
}

// A sequence that arrives whole is taken in one step; at the edges of what the console takes
// (sixteen bytes, two parameters, a marker) it must act as it does arriving a byte at a time.
TEST(ScreenSequences, ASequenceWholeInOneWriteActsAsItsBytesOneByOne) {
  const std::string sequences[] = {
      "\033[H",
      "\033[;5H",
      "\033[5;H",
      "\033[>5h",
      "\033[>;h",
      "\033[1;2;3H",
      "\033[>>5h",
      "\033[1>H",
      "\033[9H",
      "\033[0000000000009H",
      /* 16 bytes */ "\033[00000000000009H",
      "\033[>000000000005h",
      "\033[>0000000000005h",
      "\033[" + std::string(12, '9') + "H",
      "\033[2J",
      "\033[1J",
      "\033[K",
      "\033[12;",
  };
  for (const std::string& sequence : sequences) {
    const std::string stream = "ab\033[3;4Hcd" + sequence + "ef" + test::sj("漢");
    Screen whole;
    whole.feed(stream);
    Screen bytewise;
    for (const char c : stream) bytewise.feed(std::string(1, c));
    EXPECT_EQ(whole.grid(), bytewise.grid()) << sequence.substr(1);
  }
}

TEST(ScreenControls, ControlBytesActAsOnTheDosConsole) {
  struct Case {
    const char* bytes;
    std::string screen;
    std::pair<int, int> cursor;
  };
  const Case cases[] = {
      {"abc\ndef", screen_with({{1, "abc"}, {2, "def"}}), {2, 4}},
      {"abc\rX", screen_with({{1, "Xbc"}}), {1, 2}},
      {"abc\b\bX", screen_with({{1, "aXc"}}), {1, 3}},
      {"\b\bX", screen_with({{1, "X"}}), {1, 2}},
      {"a\tb", screen_with({{1, "a       b"}}), {1, 10}},
      {"\tb", screen_with({{1, "        b"}}), {1, 10}},
      {"abcdefghij\r\tX", screen_with({{1, "        Xj"}}), {1, 10}},
      {"\033[1;75H\tY", screen_with({{2, "Y"}}), {2, 2}},
      {"a\x01"
       "b\x7F",
       screen_with({{1, std::string("a") + kEsc + "b" + kEsc}}),
       {1, 5}},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.feed(c.bytes);
    EXPECT_EQ(screen.dump(), c.screen) << c.bytes;
    EXPECT_EQ(cursor_of(screen), c.cursor) << c.bytes;
  }
}

TEST(ScreenControls, BellIsCountedAndTakesNoCell) {
  Screen screen;
  screen.feed("a\a\ab");
  screen.feed("\a");
  EXPECT_EQ(screen.bells(), 3);
  EXPECT_EQ(screen.dump(), screen_with({{1, "ab"}}));
}

}  // namespace
}  // namespace vantro
