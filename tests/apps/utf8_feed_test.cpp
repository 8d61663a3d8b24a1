// The terminal tests read the screen right however the program's output is cut into reads.

#include "tests/apps/utf8_feed.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <string>
#include <vector>

namespace vantro::test {
namespace {

// The screen libvterm shows after `chunks`, given in turn through a feed.
std::string screen_after(const std::vector<std::string>& chunks) {
  VTerm* vterm = vterm_new(3, 40);
  vterm_set_utf8(vterm, 1);
  VTermScreen* screen = vterm_obtain_screen(vterm);
  vterm_screen_reset(screen, 1);
  Utf8Feed feed(vterm);
  for (const std::string& chunk : chunks) feed.write(chunk);
  std::string text;
  for (int row = 0; row < 3; ++row) {
    char buffer[256] = {};
    const VTermRect rect{row, row + 1, 0, 40};
    text.append(buffer, vterm_screen_get_text(screen, buffer, sizeof buffer, rect));
    text += "\n";
  }
  vterm_free(vterm);
  return text;
}

// Regression: a frame cut inside "隔" between two reads showed "[No    \uFFFD1/  430]" and
// "[ 間\uFFFD  ∞   秒 ]", and the test waiting for "[No    1 /" ran into its deadline.
TEST(Utf8Feed, AFrameReadsTheSameWhereverTheReadsCutIt) {
  const std::string frame =
      "\033[1;1H[No    0 /  430]\033[2;1H[ 間隔  \033[2X∞\033[2;11H  秒 ]"
      "\033[3;1H\xC2\xA7 \xF0\x9F\x98\x80 x\033[1;8H1";
  const std::string whole = screen_after({frame});
  ASSERT_NE(whole.find("[No    1 /  430]"), std::string::npos) << whole;
  for (std::size_t cut = 1; cut < frame.size(); ++cut) {
    EXPECT_EQ(screen_after({frame.substr(0, cut), frame.substr(cut)}), whole) << "cut at " << cut;
  }
  std::vector<std::string> bytes;
  for (const char c : frame) bytes.emplace_back(1, c);
  EXPECT_EQ(screen_after(bytes), whole);
}

TEST(Utf8Feed, OnlyTheBytesOfACharacterStillComingAreHeldBack) {
  struct Case {
    std::string bytes;
    std::size_t whole;
  };
  const Case cases[] = {
      {"", 0},
      {"ab", 2},
      {"a\xE9", 1},
      {"a\xE9\x9A", 1},
      {"a\xE9\x9A\x94", 4},
      {"\xC2", 0},
      {"\xC2\xA7", 2},
      {"\xF0\x9F\x98", 0},
      {"\xF0\x9F\x98\x80", 4},
      {"\033[2;1H", 6},
      {"x\x9A", 2},  // a stray byte is passed on
  };
  for (const Case& c : cases) EXPECT_EQ(whole_utf8_length(c.bytes), c.whole) << c.bytes;
}

}  // namespace
}  // namespace vantro::test
