#include "platform/spoken_text.h"

#include <gtest/gtest.h>

#include <string>

#include "console/text.h"

namespace vantro {
namespace {

TEST(SpokenText, AnItemBecomesPlainWordsOrNothing) {
  struct Case {
    std::string item;  // CP932
    const char* text;
  };
  const Case cases[] = {
      {"apple", "apple"},
      {"take off", "take off"},
      {"  get   along with ~ ", "get along with"},
      {"(be) afraid of", "be afraid of"},
      {"a/an", "a an"},
      {"Mr. Smith, hi! Why?", "Mr. Smith, hi! Why?"},
      {"don't go, students'", "don't go, students'"},
      {"'quoted'", "quoted'"},
      {"well-known - not a dash -", "well-known not a dash"},
      {"A&B", "A B"},
      // Full-width letters and digits as ASCII; Japanese and half-width katakana part words.
      {sjis("ｂｏｏｋ　Ｎｏ．１"), "book No.1"},
      {sjis("apple（りんご）"), "apple"},
      {sjis("sb’s"), "sb's"},
      {"\xB1\xB2"
       "cat",
       "cat"},
      {"x\x82", "x"},  // a lone lead byte at the end
      // Nothing English to say.
      {"", ""},
      {sjis("りんご"), ""},
      {"123 - 456", ""},
      {"...", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(spoken_text(c.item), c.text) << testing::PrintToString(c.item);
  }
}

// eSpeak NG reads markup (SSML), phoneme input in [[ ]] and embedded commands after a Ctrl-A
// byte whatever it is told; none of them survives as more than the words in it.
TEST(SpokenText, NothingASynthesiserCouldReadAsACommandGetsThrough) {
  struct Case {
    std::string item;
    const char* text;
  };
  const Case cases[] = {
      {"[[h@'loU]]", "h loU"},
      {"<speak><break time=\"9s\"/>hi</speak>", "speak break time 9s hi speak"},
      {"&lt;b&gt;", "lt b gt"},
      {std::string("\x01"
                   "200S fast"),
       "200S fast"},
      {std::string("\x01"
                   "Vde word"),
       "Vde word"},
      {std::string("a\0b", 3), "a b"},
      {"\033[2Jx\r\n\ty", "2Jx y"},
      {"\\x01 _^_ {} | ` $ # % @ * + = ; : \"", "x01"},
  };
  for (const Case& c : cases) {
    const std::string text = spoken_text(c.item);
    EXPECT_EQ(text, c.text) << testing::PrintToString(c.item);
    for (const char ch : text) {
      const bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                         (ch >= '0' && ch <= '9') ||
                         std::string_view(" '-.,?!").find(ch) != std::string_view::npos;
      EXPECT_TRUE(plain) << testing::PrintToString(c.item) << " gives " << ch;
    }
  }
}

}  // namespace
}  // namespace vantro
