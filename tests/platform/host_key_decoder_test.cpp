#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/host/terminal/key_decoder.h"

namespace vantro {
namespace {

// Every key byte the decoder hands out now.
std::string drain(KeyDecoder& decoder) {
  std::string keys;
  while (decoder.has_key()) keys += static_cast<char>(decoder.next_key());
  return keys;
}

std::string extended(int scan_code) { return std::string{'\0', static_cast<char>(scan_code)}; }

struct Case {
  std::string_view input;
  std::string keys;
};

TEST(HostKeyDecoder, SequencesBecomeDosCodes) {
  const Case cases[] = {
      // Cursor keys: CSI, SS3 (application mode), with modifiers.
      {"\033[A", extended(72)},
      {"\033[B", extended(80)},
      {"\033[C", extended(77)},
      {"\033[D", extended(75)},
      {"\033OA", extended(72)},
      {"\033OD", extended(75)},
      {"\033[1;5A", extended(72)},
      {"\033[1;2D", extended(75)},
      // Home and End in the xterm, VT220, rxvt and SS3 forms.
      {"\033[H", extended(71)},
      {"\033[F", extended(79)},
      {"\033OH", extended(71)},
      {"\033OF", extended(79)},
      {"\033[1~", extended(71)},
      {"\033[4~", extended(79)},
      {"\033[7~", extended(71)},
      {"\033[8~", extended(79)},
      // The editing keypad, plain and as rxvt sends it shifted or with Ctrl.
      {"\033[2~", extended(82)},
      {"\033[3~", extended(83)},
      {"\033[5~", extended(73)},
      {"\033[6~", extended(81)},
      {"\033[3;5~", extended(83)},
      {"\033[3$", extended(83)},
      {"\033[3^", extended(83)},
      {"\033[5@", extended(73)},
      // F1-F10: SS3, VT220 numbers, linux console.
      {"\033OP", extended(59)},
      {"\033OS", extended(62)},
      {"\033[11~", extended(59)},
      {"\033[15~", extended(63)},
      {"\033[17~", extended(64)},
      {"\033[21~", extended(68)},
      {"\033[1;2P", extended(59)},
      {"\033[[A", extended(59)},
      {"\033[[E", extended(63)},
      // The numeric keypad in application mode.
      {"\033Op", "0"},
      {"\033Oy", "9"},
      {"\033On", "."},
      {"\033OM", "\r"},
      // Plain bytes: Backspace's DEL is BS, Ctrl-C stays 3, a NUL is dropped.
      {"a", "a"},
      {"\r", "\r"},
      {"\t", "\t"},
      {"\x7F", "\b"},
      {"\b", "\b"},
      {"\x03", "\x03"},
      {std::string_view("\0", 1), ""},
      // UTF-8 becomes Shift-JIS; what Shift-JIS cannot hold is dropped.
      {"\xE3\x81\x82", "\x82\xA0"},
      {"\xEF\xBD\xB1", "\xB1"},
      {"\xE6\xBC\xA2", "\x8A\xBF"},
      {"\xF0\x9F\x98\x80", ""},
      // Keys without a DOS code, Alt with a key, reports: consumed, nothing delivered.
      {"\033[24~", ""},
      {"\033Oz", ""},
      {"\033a", ""},
      {"\033[?1;2c", ""},
      {"\033[I", ""},
      {"\033[<0;10;5M", ""},
      {"\033[<0;10;5m", ""},
      {"\033[M !!", ""},
      // Broken input: the broken part goes, what broke it is decoded.
      {"\033[1\x03", "\x03"},
      {"\xFF"
       "a",
       "a"},
      {"\xE3\x41", "A"},
      {"\xC0\xAF", ""},
      {"\033\033[A", "\033" + extended(72)},
      {"\033\r", "\033\r"},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    decoder.feed(c.input);
    EXPECT_EQ(drain(decoder), c.keys) << "input " << testing::PrintToString(std::string(c.input));
    EXPECT_EQ(decoder.ms_until_expiry(), std::nullopt)
        << "left waiting: " << testing::PrintToString(std::string(c.input));
  }
}

TEST(HostKeyDecoder, LoneEscapeComesOutAtTheTimeoutNotBefore) {
  KeyDecoder decoder;
  decoder.feed("\033");
  EXPECT_FALSE(decoder.has_key());
  EXPECT_EQ(decoder.ms_until_expiry(), KeyDecoder::kTimeoutMs);
  decoder.elapse(KeyDecoder::kTimeoutMs - 0.5);
  EXPECT_FALSE(decoder.has_key());
  EXPECT_EQ(decoder.ms_until_expiry(), 0.5);
  decoder.elapse(0.5);
  EXPECT_EQ(drain(decoder), "\033");
  EXPECT_EQ(decoder.ms_until_expiry(), std::nullopt);
}

TEST(HostKeyDecoder, ExpiredPrefixGivesEscapeAndThenItsOtherBytes) {
  const Case cases[] = {
      {"\033[", "\033["},
      {"\033O", "\033O"},
      {"\033[1;", "\033[1;"},
      {"\033[[", "\033[["},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    decoder.feed(c.input);
    EXPECT_EQ(drain(decoder), "");
    decoder.elapse(KeyDecoder::kTimeoutMs);
    EXPECT_EQ(drain(decoder), c.keys) << testing::PrintToString(std::string(c.input));
  }
}

TEST(HostKeyDecoder, SequenceSplitAcrossReadsWithinTheTimeoutIsOneKey) {
  KeyDecoder decoder;
  decoder.feed("\033");
  decoder.elapse(KeyDecoder::kTimeoutMs - 1);
  decoder.feed("[1;");
  // Arriving bytes restart the wait.
  decoder.elapse(KeyDecoder::kTimeoutMs - 1);
  decoder.feed("5A");
  EXPECT_EQ(drain(decoder), extended(72));
}

TEST(HostKeyDecoder, Utf8SplitAcrossReadsIsOneCharacter) {
  KeyDecoder decoder;
  decoder.feed("x\xE3");
  EXPECT_EQ(drain(decoder), "x");
  decoder.feed("\x81");
  EXPECT_EQ(drain(decoder), "");
  decoder.feed("\x82y");
  EXPECT_EQ(drain(decoder), "\x82\xA0y");
}

TEST(HostKeyDecoder, IncompleteUtf8IsDroppedAtTheTimeout) {
  KeyDecoder decoder;
  decoder.feed("\xE3\x81");
  decoder.elapse(KeyDecoder::kTimeoutMs);
  EXPECT_EQ(drain(decoder), "");
  EXPECT_EQ(decoder.ms_until_expiry(), std::nullopt);
}

TEST(HostKeyDecoder, MouseReportsSetTheButtonsAndNeverTheKeys) {
  struct Step {
    std::string_view input;
    bool left;
    bool right;
  };
  const Step steps[] = {
      {"\033[<0;10;5M", true, false},  {"\033[<2;10;5M", true, true},
      {"\033[<0;10;5m", false, true},  {"\033[<64;1;1M", false, true},  // wheel: no change
      {"\033[<2;10;5m", false, false}, {"\033[M !!", true, false},      // X10 press left
      {"\033[M#!!", false, false},                                      // X10 release
  };
  KeyDecoder decoder;
  for (const Step& step : steps) {
    decoder.feed(step.input);
    EXPECT_EQ(drain(decoder), "");
    EXPECT_EQ(decoder.buttons().left, step.left) << testing::PrintToString(std::string(step.input));
    EXPECT_EQ(decoder.buttons().right, step.right)
        << testing::PrintToString(std::string(step.input));
  }
}

// Regression: a click whose press and release came in one read was never seen as a press.
TEST(HostKeyDecoder, ReportShowsAPressUntilItHasBeenReportedOnce) {
  struct Report {
    std::string_view input;  // fed before the report
    bool left;
    bool right;
  };
  struct Clicks {
    const char* name;
    std::vector<Report> reports;
  };
  const Clicks cases[] = {
      {"press and release in one read",
       {{"\033[<0;5;5M\033[<0;5;5m", true, false}, {"", false, false}}},
      {"press alone stays held",
       {{"\033[<2;5;5M", false, true}, {"", false, true}, {"\033[<2;5;5m", false, false}}},
      {"release alone", {{"\033[<0;5;5m", false, false}, {"", false, false}}},
      {"X10 release of every button", {{"\033[M\"!!\033[M#!!", false, true}, {"", false, false}}},
      {"two clicks, one report each",
       {{"\033[<0;5;5M\033[<0;5;5m", true, false},
        {"\033[<2;5;5M\033[<2;5;5m", false, true},
        {"", false, false}}},
      {"two clicks in one read are one press",
       {{"\033[<0;5;5M\033[<0;5;5m\033[<0;5;5M\033[<0;5;5m", true, false}, {"", false, false}}},
  };
  for (const Clicks& c : cases) {
    KeyDecoder decoder;
    for (std::size_t i = 0; i < c.reports.size(); ++i) {
      decoder.feed(c.reports[i].input);
      const MouseButtons reported = decoder.report();
      EXPECT_EQ(reported.left, c.reports[i].left) << c.name << ", report " << i;
      EXPECT_EQ(reported.right, c.reports[i].right) << c.name << ", report " << i;
    }
    EXPECT_FALSE(decoder.has_key()) << c.name;
  }
  KeyDecoder released;
  released.feed("\033[<0;5;5M\033[<0;5;5m");
  released.release_buttons();  // reporting switched off forgets the click too
  EXPECT_FALSE(released.report().left);
}

TEST(HostKeyDecoder, FlushDropsTypedKeysAndTheKeyBeingTyped) {
  KeyDecoder decoder;
  decoder.feed("ab\033[");
  decoder.flush();
  EXPECT_FALSE(decoder.has_key());
  decoder.feed("Ac");  // completes the arrow key typed before the flush
  EXPECT_EQ(drain(decoder), "c");
  decoder.feed("\033");
  decoder.flush();
  decoder.elapse(KeyDecoder::kTimeoutMs);
  EXPECT_EQ(drain(decoder), "");
  decoder.feed("d");
  EXPECT_EQ(drain(decoder), "d");
}

TEST(HostKeyDecoder, KeyStringsOfTheTerminalDescriptionAreKnown) {
  KeyTable table;
  table.add({KeySequence{"\033[1$x", DosKey{83, true}}, KeySequence{"\033Z", DosKey{59, true}}});
  KeyDecoder decoder(table);
  decoder.feed("\033[1$x\033Z\033[A");
  EXPECT_EQ(drain(decoder), extended(83) + extended(59) + extended(72));
}

}  // namespace
}  // namespace vantro
