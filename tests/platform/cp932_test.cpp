#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantro {
namespace {

using Expect = std::optional<std::string>;

struct EncodeCase {
  const char* name;
  std::string utf8;
  Expect cp932;
};

TEST(Cp932, EncodesUtf8Text) {
  const EncodeCase cases[] = {
      {"empty", "", std::string()},
      {"ascii", "Enter [RET]", std::string("Enter [RET]")},
      {"backslash stays 0x5C", "\\", std::string("\x5C")},
      {"tilde stays 0x7E", "~", std::string("\x7E")},
      {"hiragana", "あ", std::string("\x82\xA0")},
      {"half-width katakana", "ｽﾍﾟｰｽ", std::string("\xBD\xCD\xDF\xB0\xBD")},
      {"circled digit", "①", std::string("\x87\x40")},
      {"ideographic space", "　", std::string("\x81\x40")},
      {"mixed", "A○B",
       std::string("A\x81\x9B"
                   "B")},
      {"no CP932 form", "€", std::nullopt},
      {"outside the BMP", "x😀", std::nullopt},
      {"broken UTF-8", "\xFF", std::nullopt},
      {"truncated UTF-8", "\xE3\x81", std::nullopt},
      {"nul kept", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const EncodeCase& c : cases) EXPECT_EQ(utf8_to_cp932(c.utf8), c.cp932) << c.name;
}

struct DecodeCase {
  const char* name;
  std::string cp932;
  Expect utf8;
};

TEST(Cp932, DecodesOneCharacter) {
  const DecodeCase cases[] = {
      {"ascii", "A", std::string("A")},
      {"0x5C is a backslash", "\x5C", std::string("\\")},
      {"half-width katakana", "\xB1", std::string("ｱ")},
      {"hiragana", "\x82\xA0", std::string("あ")},
      {"NEC special", "\x87\x40", std::string("①")},
      {"IBM extension with lead 0xFC", "\xFC\x40", std::string("髜")},
      {"user-defined area is private use", "\xF0\x40", std::nullopt},
      {"0x80 does not decode", "\x80", std::nullopt},
      {"0xA0 does not decode", "\xA0", std::nullopt},
      {"0xFD does not decode", "\xFD", std::nullopt},
      {"lead byte alone", "\x81", std::nullopt},
      {"bad trail byte", "\x81\x7F", std::nullopt},
      {"trail below range", "\x82\x20", std::nullopt},
      {"two single bytes", "AB", std::nullopt},
      {"empty", "", std::nullopt},
      {"three bytes",
       "\x82\xA0"
       "A",
       std::nullopt},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(cp932_char_to_utf8(c.cp932), c.utf8) << c.name;
}

// Every code that decodes encodes back to a code with the same meaning, so the decode
// table and the encoder agree on all of CP932 (duplicates such as NEC/IBM pairs included).
TEST(Cp932, EveryDecodableCodeSurvivesEncodingBack) {
  int decodable = 0;
  for (int first = 0; first < 256; ++first) {
    for (int second = -1; second < 256; ++second) {
      std::string code(1, static_cast<char>(first));
      if (second >= 0) code += static_cast<char>(second);
      const Expect utf8 = cp932_char_to_utf8(code);
      if (!utf8) continue;
      ++decodable;
      const Expect back = utf8_to_cp932(*utf8);
      ASSERT_TRUE(back.has_value()) << std::hex << first << ' ' << second;
      EXPECT_EQ(cp932_char_to_utf8(*back), utf8) << std::hex << first << ' ' << second;
    }
  }
  // 128 ASCII, 63 half-width katakana and the two-byte repertoire (about 7900).
  EXPECT_GT(decodable, 7500);
}

TEST(Cp932, ConvertsFromSeveralThreadsAtOnce) {
  std::vector<std::thread> threads;
  std::vector<int> failures(4, 0);
  for (int& failed : failures) {
    threads.emplace_back([&failed] {
      for (int i = 0; i < 2000; ++i) {
        if (utf8_to_cp932("記憶力") != std::optional<std::string>("\x8B\x4C\x89\xAF\x97\xCD")) {
          ++failed;
        }
        if (cp932_char_to_utf8("\x82\xA0") != std::optional<std::string>("あ")) ++failed;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const int failed : failures) EXPECT_EQ(failed, 0);
}

}  // namespace
}  // namespace vantro
