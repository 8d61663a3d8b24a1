#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "platform/host/renderer.h"
#include "platform/screen/screen.h"
#include "tests/platform/host_fake_terminal.h"
#include "tests/platform/screen_dump.h"

namespace vantro {
namespace {

using test::difference;
using test::FakeTerminal;
using test::sj;

// A screen with every kind of cell: ASCII, kanji, half-width katakana, East Asian Ambiguous
// symbols (box drawing, Greek, circled digits), bytes that do not decode, a control byte.
std::string mixed_screen_bytes() {
  std::string bytes = "\033[2J";
  bytes += "\033[1;1H" + sj("ルミナ ABC ｱｲｳ ○×→§☆★∞①Ωд");
  bytes += "\033[2;1H" + sj("┌──┐│　全角　│└──┘");
  bytes += "\033[3;1H\xFD\xFE\xA0\x80 \x85\x40 lone lead \x81";
  bytes += "\033[4;79H" + sj("漢");  // the last two columns
  bytes += "\033[5;80H" + sj("○");   // no room on row 5: goes to row 6
  bytes += "\033[25;78H" + sj("○") + "Z";
  bytes += "\033[10;10H";
  return bytes;
}

Grid grid_of(std::string_view bytes) {
  Screen screen;
  screen.feed(bytes);
  return screen.grid();
}

TEST(HostRenderer, FullFrameShowsTheGridOnBothKindsOfTerminal) {
  const Grid wanted = grid_of(mixed_screen_bytes());
  for (const bool ambiguous_wide : {false, true}) {
    FakeTerminal terminal(ambiguous_wide);
    terminal.feed("\033[5;5Hgarbage\033[44m");  // whatever was there before
    terminal.feed(render_full(wanted));
    EXPECT_EQ(difference(terminal, wanted), "") << "ambiguous wide: " << ambiguous_wide;
    EXPECT_EQ(terminal.wraps(), 0);
    EXPECT_EQ(terminal.controls(), 0) << "control bytes reach the terminal";
  }
}

TEST(HostRenderer, UnchangedGridCostsNothing) {
  const Grid grid = grid_of(mixed_screen_bytes());
  EXPECT_EQ(render_update(grid, grid), "");
}

TEST(HostRenderer, OneChangedCharacterCostsAFewBytes) {
  const std::string before = mixed_screen_bytes();
  const Grid shown = grid_of(before);
  const std::string ascii = render_update(shown, grid_of(before + "\033[12;40Hx\033[10;10H"));
  const std::string kanji =
      render_update(shown, grid_of(before + "\033[12;40H" + sj("漢") + "\033[10;10H"));
  std::printf("[ figure ] one changed character: %zu bytes (ASCII), %zu bytes (kanji)\n",
              ascii.size(), kanji.size());
  EXPECT_EQ(ascii, "\033[12;40Hx\033[10;10H");
  EXPECT_LE(kanji.size(), 24U);
}

TEST(HostRenderer, CursorVisibilityFollowsTheGrid) {
  Grid shown = grid_of("abc");
  Grid hidden = shown;
  hidden.cursor_visible = false;
  EXPECT_EQ(render_update(shown, hidden), "\033[?25l");
  EXPECT_EQ(render_update(hidden, shown), "\033[?25h");
  EXPECT_EQ(render_full(hidden).find("\033[?25h"), std::string::npos);
}

TEST(HostRenderer, TintBecomesTheBackgroundColourAndIsResetAfterwards) {
  Screen screen;
  screen.feed("Hi");
  const Grid plain = screen.grid();
  screen.set_tint(Tint::blue);
  const std::string blue = render_update(plain, screen.grid());
  EXPECT_NE(blue.find("\033[44m"), std::string::npos);
  EXPECT_TRUE(blue.ends_with("\033[0m\033[1;3H")) << blue;
  FakeTerminal terminal(false);
  terminal.feed(render_full(plain));
  terminal.feed(blue);
  EXPECT_EQ(difference(terminal, screen.grid()), "");
}

// Writing over either half of a double-width character, ambiguous ones included, turning
// blank rows into text and back, clearing: a long run of edits keeps both kinds of terminal
// equal to the grid after every frame.
TEST(HostRenderer, IncrementalFramesKeepBothKindsOfTerminalEqualToTheGrid) {
  const std::string pieces[] = {
      sj("漢字"), sj("○"), sj("§"), sj("─"), "ab", " ",       sj("ｶﾅ"), "\033[K",
      sj("①②"),   "\x81",  "\xFD",  sj("Ω"), "x",  "\033[2J", "\n",     sj("あ"),
  };
  std::mt19937 random(12345);
  Screen screen;
  FakeTerminal narrow(false);
  FakeTerminal wide(true);
  Grid shown = screen.grid();
  narrow.feed(render_full(shown));
  wide.feed(render_full(shown));
  for (int frame = 0; frame < 300; ++frame) {
    for (int edit = 0; edit < 6; ++edit) {
      const int row = static_cast<int>(random() % kScreenRows) + 1;
      const int column = static_cast<int>(random() % kScreenColumns) + 1;
      const std::string& piece = pieces[random() % std::size(pieces)];
      screen.feed("\033[" + std::to_string(row) + ";" + std::to_string(column) + "H" + piece);
    }
    if (frame % 97 == 0) screen.set_tint(frame % 2 == 0 ? Tint::red : Tint::none);
    Grid wanted = screen.grid();
    wanted.cursor_visible = frame % 5 != 0;
    const std::string update = render_update(shown, wanted);
    narrow.feed(update);
    wide.feed(update);
    ASSERT_EQ(difference(narrow, wanted), "") << "frame " << frame << " (ambiguous narrow)";
    ASSERT_EQ(difference(wide, wanted), "") << "frame " << frame << " (ambiguous wide)";
    ASSERT_EQ(narrow.wraps() + wide.wraps(), 0);
    shown = wanted;
  }
}

TEST(HostRenderer, ClearedScreenIsOneErase) {
  const Grid shown = grid_of(mixed_screen_bytes());
  const std::string update = render_update(shown, grid_of("\033[2J"));
  EXPECT_EQ(update, "\033[2J\033[1;1H");
}

}  // namespace
}  // namespace vantro
