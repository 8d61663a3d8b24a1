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

std::string digits(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>('0' + i % 10);
  return text;
}

TEST(ScreenLayout, TextPastColumn80ContinuesOnTheNextLine) {
  const std::string line = digits(80);
  EXPECT_EQ(dump_of(line + "abcde"), screen_with({{1, line}, {2, "abcde"}}));
}

// The DOS console wraps as soon as column 80 is written; xterm would wait for the next
// character, and an erase sent meanwhile would take column 80 with it.
TEST(ScreenLayout, WritingColumn80MovesTheCursorOnAtOnce) {
  Screen screen;
  screen.feed("\033[3;80HX");
  EXPECT_EQ(cursor_of(screen), std::make_pair(4, 1));
  screen.feed("\033[KY");
  EXPECT_EQ(screen.dump(), screen_with({{3, std::string(79, ' ') + "X"}, {4, "Y"}}));
}

TEST(ScreenLayout, LineFeedOnTheLastRowScrollsTheWholeScreen) {
  Screen screen;
  for (int row = 1; row <= 25; ++row) {
    screen.feed("row " + std::to_string(row));
    if (row < 25) screen.feed("\r\n");
  }
  screen.feed("\n");
  std::string expected;
  for (int row = 2; row <= 25; ++row) expected += "row " + std::to_string(row) + "\n";
  expected += "\n";
  EXPECT_EQ(screen.dump(), expected);
  EXPECT_EQ(cursor_of(screen), std::make_pair(25, 1));
}

TEST(ScreenLayout, WritingTheLastCellScrollsAtOnce) {
  Screen screen;
  screen.feed("top\033[25;80HZ");
  EXPECT_EQ(screen.dump(), screen_with({{24, std::string(79, ' ') + "Z"}}));
  EXPECT_EQ(cursor_of(screen), std::make_pair(25, 1));
}

TEST(ScreenLayout, ResetClearsAsAModeSetDoes) {
  Screen screen;
  screen.feed("text\033[>5h\033[9;9H");
  screen.set_tint(Tint::blue);
  screen.reset();
  EXPECT_EQ(screen.grid(), Grid{});
  screen.feed("A");
  EXPECT_EQ(screen.dump(), screen_with({{1, "A"}}));
}

// The tint is the background behind the text, so writing, erasing, clearing and scrolling
// the text leave it in every cell.
TEST(ScreenLayout, TintStaysUnderTextErasesAndScrolls) {
  Screen screen;
  screen.set_tint(Tint::red);
  screen.feed("\033[2J" + test::sj("あ") + "x\033[1;1H\033[K\033[25;1H\n\n" + digits(85));
  for (const Cell& cell : screen.grid().cells) ASSERT_EQ(cell.tint, Tint::red);
  screen.set_tint(Tint::none);
  for (const Cell& cell : screen.grid().cells) ASSERT_EQ(cell.tint, Tint::none);
  EXPECT_EQ(screen.row_text(24), digits(80));
  EXPECT_EQ(screen.row_text(25), "01234");
}

TEST(ScreenLayout, RowTextOutsideTheScreenIsEmpty) {
  Screen screen;
  screen.feed("x");
  EXPECT_EQ(screen.row_text(0), "");
  EXPECT_EQ(screen.row_text(26), "");
}

}  // namespace
}  // namespace vantro
