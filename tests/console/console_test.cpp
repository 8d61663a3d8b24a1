#include "console/console.h"

#include <gtest/gtest.h>

#include "console/program_exit.h"
#include "console/settings.h"
#include "console/text.h"
#include "platform/sim/sim_machine.h"

namespace vantro {
namespace {

struct ConsoleTest : ::testing::Test {
  SimMachine sim;
  Settings settings;
  Console console{sim, settings};
};

TEST_F(ConsoleTest, ClearScreenLeavesTheCursorAtTheTopLeft) {
  console.locate(5, 10);
  console.print("old");
  console.clear_screen();
  console.print("new");
  EXPECT_EQ(sim.screen().row_text(1), "new");
  EXPECT_EQ(sim.screen().row_text(5), "");
}

TEST_F(ConsoleTest, LocateSendsOneSequenceInOnePrint) {
  const int before = sim.console_writes();
  console.locate(11, 1);
  EXPECT_EQ(sim.console_writes(), before + 1);
  EXPECT_EQ(sim.last_console_write(), "\033[11;1H");
  console.locate(25, 80);
  EXPECT_EQ(sim.last_console_write(), "\033[25;80H");
}

TEST_F(ConsoleTest, ClearMessageLinesErasesRows11And12AndStaysOnRow11) {
  console.locate(10, 1);
  console.print("keep");
  console.locate(11, 1);
  console.print("progress");
  console.locate(12, 3);
  console.print("message");
  console.clear_message_lines();
  EXPECT_EQ(sim.screen().row_text(10), "keep");
  EXPECT_EQ(sim.screen().row_text(11), "");
  EXPECT_EQ(sim.screen().row_text(12), "");
  EXPECT_EQ(sim.screen().grid().cursor_row, 11);
  EXPECT_EQ(sim.screen().grid().cursor_column, 1);
}

TEST_F(ConsoleTest, ClearToEolKeepsTheCursorAndTheTextBeforeIt) {
  console.print("abcdef");
  console.locate(1, 3);
  console.clear_to_eol();
  EXPECT_EQ(sim.screen().row_text(1), "ab");
  EXPECT_EQ(sim.screen().grid().cursor_column, 3);
  console.cursor_home();
  EXPECT_EQ(sim.last_console_write(), "\033[1;1H");
  EXPECT_EQ(sim.screen().grid().cursor_column, 1);
}

TEST(IsSjisLeadByte, LeadRangesAreExactlyThe81To9FAndE0ToFBBlocks) {
  struct Case {
    int byte;
    bool lead;
  };
  const Case cases[] = {{0x00, false}, {0x41, false}, {0x7F, false}, {0x80, false},
                        {0x81, true},  {0x9F, true},  {0xA0, false}, {0xB1, false},
                        {0xDF, false}, {0xE0, true},  {0xFB, true},  {0xFC, false},
                        {0xFF, false}, {0x181, true}, {-127, true},  {0x1FC, false}};
  for (const Case& c : cases) EXPECT_EQ(is_sjis_lead_byte(c.byte), c.lead) << c.byte;
  int leads = 0;
  for (int b = 0; b < 256; ++b) leads += is_sjis_lead_byte(b) ? 1 : 0;
  EXPECT_EQ(leads, 31 + 28);
}

TEST_F(ConsoleTest, DelIsZeroThen83ForGetKeyAnd339ForReadKey) {
  sim.press(256 + 83);
  sim.type("S");
  sim.press(256 + 83);
  sim.type("S");
  EXPECT_EQ(console.get_key(), 0);
  EXPECT_EQ(console.get_key(), 83);
  EXPECT_EQ(console.get_key(), 'S');
  EXPECT_EQ(console.read_key(), key::del);
  EXPECT_EQ(console.read_key(), 83);
}

TEST_F(ConsoleTest, UngetKeyIsReturnedWithoutWaitingAndNotReplaced) {
  console.unget_key(117);
  console.unget_key(200);
  EXPECT_EQ(console.get_key(), 117);  // the script is empty: a wait would throw
  EXPECT_THROW(console.get_key(), SimOutOfInput);
}

TEST_F(ConsoleTest, UngetKeyKeepsTheLow8BitsAndReadKeyDoesNotSeeIt) {
  sim.type("x");
  console.unget_key(256 + 'u');
  EXPECT_EQ(console.read_key(), 'x');
  EXPECT_EQ(console.get_key(), 'u');
}

TEST_F(ConsoleTest, CtrlCEndsTheProgramInGetKeyButNotInReadKey) {
  sim.type("\x03\x03");
  EXPECT_EQ(console.read_key(), 3);
  try {
    console.get_key();
    FAIL() << "expected ProgramExit";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, kBreakExitStatus);
  }
}

TEST_F(ConsoleTest, KeyWaitingAndFlush) {
  sim.type_at(0.5, "ab");
  EXPECT_EQ(console.key_waiting(), 0);
  while (console.key_waiting() == 0) {
  }
  EXPECT_EQ(console.key_waiting(), 255);
  console.flush_keys();
  EXPECT_EQ(console.key_waiting(), 0);
}

TEST(WaitSeconds, WaitsMoreThanNAndAtMostNPlusOneSeconds) {
  for (const double start : {0.0, 0.4, 0.998, 0.999}) {
    for (const int n : {0, 1, 2}) {
      SimMachine sim;
      Settings settings;
      Console console(sim, settings);
      while (sim.elapsed() < start) sim.idle();
      const double begun = sim.elapsed();
      console.wait_seconds(n);
      const double waited = sim.elapsed() - begun;
      EXPECT_GT(waited, n) << "start " << start << " n " << n;
      // Polls come a few quanta apart, so the wait may end that much late.
      EXPECT_LE(waited, n + 1 + 0.003 + 1e-9) << "start " << start << " n " << n;
    }
  }
}

TEST_F(ConsoleTest, WaitSecondsLeavesTypedKeysWaiting) {
  sim.type_at(0.5, "a");
  console.wait_seconds(1);
  EXPECT_EQ(console.read_key(), 'a');
}

TEST(CursorVisibility, FollowsTheMachineFlags) {
  struct Case {
    bool ibm;
    bool pc98;
    const char* hide_sent;
    const char* show_sent;
    bool bios_hidden;
  };
  const Case cases[] = {{true, false, "", "", true},
                        {false, true, "\033[>5h", "\033[>5l", false},
                        {false, false, "", "", false}};
  for (const Case& c : cases) {
    SimMachine sim;
    Settings settings;
    settings.ibm_video_flag = c.ibm;
    settings.pc98_console_flag = c.pc98;
    Console console(sim, settings);
    console.hide_cursor();
    EXPECT_EQ(sim.console_output(), c.hide_sent);
    EXPECT_EQ(sim.cursor_hidden_by_bios(), c.bios_hidden);
    console.show_cursor();
    EXPECT_EQ(sim.console_output(), std::string(c.hide_sent) + c.show_sent);
    EXPECT_FALSE(sim.cursor_hidden_by_bios());
  }
}

TEST_F(ConsoleTest, BannerLinesFitTheScreen) {
  console.print_banner();
  const std::string& out = sim.console_output();
  const std::size_t first_end = out.find('\n');
  ASSERT_NE(first_end, std::string::npos);
  const std::size_t second_end = out.find('\n', first_end + 1);
  ASSERT_NE(second_end, std::string::npos);
  EXPECT_EQ(second_end + 1, out.size());
  EXPECT_EQ(first_end, 78U);
  EXPECT_LE(second_end - first_end - 1, 78U);
  EXPECT_EQ(out.substr(0, first_end),
            sjis(" *******************　ルミナレクサス　電子暗記カードシステム *****************"));
  EXPECT_EQ(out.substr(first_end + 1, 36), sjis("  記憶力増進トレーニングチューター　"));
  EXPECT_EQ(sim.screen().grid().cursor_row, 3);
}

}  // namespace
}  // namespace vantro
