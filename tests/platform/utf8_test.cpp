#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace vantro {
namespace {

TEST(IsUtf8Text, TellsUtf8FromShiftJis) {
  struct Case {
    const char* name;
    std::string bytes;
    bool utf8;
  };
  const Case cases[] = {
      {"Japanese in UTF-8", "M[2][りんご][林檎][apple]", true},
      {"a byte order mark alone", "\xEF\xBB\xBF", true},
      {"plain ASCII is no evidence", "M[2]T[1][a][b][c]", false},
      {"hiragana and kanji in Shift-JIS", "\x82\xe8\x82\xf1\x82\xb2\x97\xd1\x8c\xe7", false},
      {"half-width katakana in Shift-JIS", "\xb1\xc6\xd2", false},
      // E3 81 82 is "あ" in UTF-8 and two Shift-JIS characters would start the same way.
      {"Shift-JIS that begins like UTF-8", "\xe3\x81\x82\xa0", false},
      {"an overlong form", "\xc0\xaf", false},
      {"a surrogate", "\xed\xa0\x80", false},
      {"a sequence cut by the end", "abc\xe3\x81", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_utf8_text(c.bytes), c.utf8) << c.name;
}

}  // namespace
}  // namespace vantro
