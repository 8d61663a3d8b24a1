#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "platform/host/terminal/renderer.h"
#include "platform/screen/screen.h"
#include "tests/platform/host_fake_terminal.h"
#include "tests/platform/screen_dump.h"

namespace vantro {
namespace {

using test::Colour;
using test::contrast_ratio;
using test::difference;
using test::FakeTerminal;
using test::kTangoDark;
using test::kXtermDefault;
using test::nearest_of_16;
using test::Palette;
using test::relative_luminance;
using test::Rgb;
using test::rgb_of;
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
  EXPECT_NE(blue.find(tint_sequence(Tint::blue)), std::string::npos);
  EXPECT_TRUE(blue.ends_with("\033[0m\033[1;3H")) << blue;
  FakeTerminal terminal(false);
  terminal.feed(render_full(plain));
  terminal.feed(blue);
  EXPECT_EQ(difference(terminal, screen.grid()), "");
}

// A row of text on each tint, as a terminal of 256 colours and one of 16 show the frame. The
// contrast of every tinted cell is worked out from the colours the frame selects, in xterm's
// own palette (black on white) and in a dark one.
TEST(HostRenderer, EveryTintReadsWellOnLightAndDarkThemesAndKeepsItsHueOnSixteenColours) {
  struct Case {
    Tint tint;
    const char* name;
    int hue;  // the entry of the first 16 it stands for: blue, red, magenta
  };
  const Case cases[] = {
      {Tint::blue, "blue", 4}, {Tint::red, "red", 1}, {Tint::magenta, "magenta", 5}};
  Screen screen;
  for (int row = 1; row <= 4; ++row) {
    screen.feed("\033[" + std::to_string(row) + ";1H" + sj("漢字 text ｶﾅ"));
  }
  Grid grid = screen.grid();
  for (const Case& c : cases) {
    const int row = static_cast<int>(c.tint) + 1;
    for (int column = 1; column <= kScreenColumns; ++column) grid.at(row, column).tint = c.tint;
  }
  const std::string frame = render_full(grid);
  FakeTerminal full(false);
  FakeTerminal sixteen(false, false);
  full.feed(frame);
  sixteen.feed(frame);
  ASSERT_EQ(difference(full, grid), "");

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int row = static_cast<int>(c.tint) + 1;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const FakeTerminal::Cell& shown = full.at(row, column);
      // Set explicitly, never the theme's own colours.
      ASSERT_GE(shown.text_colour.index, 0) << column;
      ASSERT_GE(shown.background.index, 0) << column;
      for (const Palette* palette : {&kXtermDefault, &kTangoDark}) {
        const Rgb text = rgb_of(*palette, shown.text_colour, true);
        const Rgb background = rgb_of(*palette, shown.background, false);
        EXPECT_GE(contrast_ratio(text, background), 7.0) << column;
        // Dark, as dots over black are, and of its hue where 256 colours become 16.
        EXPECT_LT(relative_luminance(background), 0.1) << column;
        EXPECT_EQ(nearest_of_16(kXtermDefault, background), c.hue) << column;
      }
      // A terminal of 16 colours keeps the codes before the cube's: white on the hue itself.
      const FakeTerminal::Cell& plain = sixteen.at(row, column);
      EXPECT_EQ(plain.background, Colour{c.hue}) << column;
      EXPECT_EQ(plain.text_colour, Colour{15}) << column;
      for (const Palette* palette : {&kXtermDefault, &kTangoDark}) {
        EXPECT_GE(contrast_ratio(rgb_of(*palette, plain.text_colour, true),
                                 rgb_of(*palette, plain.background, false)),
                  4.5)
            << column;
      }
    }
    const FakeTerminal::Cell& shown = full.at(row, 1);
    std::printf(
        "[ figure ] %s tint: %.1f : 1 in xterm's colours, %.1f : 1 in Tango dark, "
        "%.1f : 1 on 16 colours\n",
        c.name,
        contrast_ratio(rgb_of(kXtermDefault, shown.text_colour, true),
                       rgb_of(kXtermDefault, shown.background, false)),
        contrast_ratio(rgb_of(kTangoDark, shown.text_colour, true),
                       rgb_of(kTangoDark, shown.background, false)),
        contrast_ratio(rgb_of(kXtermDefault, sixteen.at(row, 1).text_colour, true),
                       rgb_of(kXtermDefault, sixteen.at(row, 1).background, false)));
  }
  // The untinted row keeps the terminal's own colours on either kind of terminal.
  EXPECT_EQ(full.at(1, 1).text_colour, Colour{});
  EXPECT_EQ(full.at(1, 1).background, Colour{});
  EXPECT_EQ(sixteen.at(1, 1).background, Colour{});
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
  std::string frame_bytes;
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
    if (frame == 150) screen.set_tint(Tint::magenta);
    Grid wanted = screen.grid();
    wanted.cursor_visible = frame % 5 != 0;
    const std::string update = render_update(shown, wanted);
    narrow.feed(update);
    wide.feed(update);
    ASSERT_EQ(difference(narrow, wanted), "") << "frame " << frame << " (ambiguous narrow)";
    ASSERT_EQ(difference(wide, wanted), "") << "frame " << frame << " (ambiguous wide)";
    ASSERT_EQ(narrow.wraps() + wide.wraps(), 0);
    // The machine's way: the frame in memory kept from the last, and only the rows that may
    // have changed copied into what the terminal shows.
    const std::uint32_t rows = synchronized_update_into(frame_bytes, shown, wanted);
    ASSERT_EQ(frame_bytes, synchronized_update(update)) << "frame " << frame;
    catch_up(shown, wanted, rows);
    ASSERT_EQ(shown, wanted) << "frame " << frame;
  }
}

TEST(HostRenderer, ClearedScreenIsOneErase) {
  const Grid shown = grid_of(mixed_screen_bytes());
  const std::string update = render_update(shown, grid_of("\033[2J"));
  EXPECT_EQ(update, "\033[2J\033[1;1H");
}

}  // namespace
}  // namespace vantro
