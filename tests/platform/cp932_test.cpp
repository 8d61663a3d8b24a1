#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/iconv_converter.h"
#include "platform/utf8.h"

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

// The tables are made from iconv when the program is built: every character must still
// convert exactly as iconv converts it, both ways.
TEST(Cp932, TheTablesDecodeEveryCodeAsIconvDoes) {
  IconvConverter iconv("UTF-8", "CP932");
  ASSERT_TRUE(iconv.usable());
  const auto expected = [&](const std::string& code) {
    Expect utf8 = iconv.convert(code);
    // Private use (U+E000..U+F8FF, the user-defined area) has no glyph to show.
    if (utf8 && utf8->size() == 3) {
      std::size_t length = 0;
      const char32_t cp = utf8_code_point(*utf8, length).value_or(0);
      if (cp >= 0xE000 && cp <= 0xF8FF) utf8.reset();
    }
    if (utf8 && utf8->empty()) utf8.reset();
    return utf8;
  };
  for (int first = 0; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    const bool lead = first >= 0x81 && (first <= 0x9F || first >= 0xE0) && first <= 0xFC;
    EXPECT_EQ(cp932_char_to_utf8(one), lead ? std::nullopt : expected(one)) << std::hex << first;
    for (int second = 0; lead && second < 256; ++second) {
      const std::string two = one + static_cast<char>(second);
      EXPECT_EQ(cp932_char_to_utf8(two), expected(two)) << std::hex << first << ' ' << second;
    }
  }
}

TEST(Cp932, TheTablesEncodeAsIconvDoes) {
  IconvConverter iconv("CP932", "UTF-8");
  ASSERT_TRUE(iconv.usable());
  // Every code point of the BMP, the tag characters iconv drops, and a spread above them.
  std::vector<char32_t> code_points;
  for (char32_t cp = 0; cp <= 0xFFFF; ++cp) code_points.push_back(cp);
  for (char32_t cp = 0xE0000; cp <= 0xE0080; ++cp) code_points.push_back(cp);
  for (char32_t cp = 0x10000; cp <= 0x10FFFF; cp += 97) code_points.push_back(cp);
  for (const char32_t cp : code_points) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string utf8 = "a";
    append_utf8(utf8, cp);
    EXPECT_EQ(utf8_to_cp932(utf8), iconv.convert(utf8))
        << std::hex << static_cast<std::uint32_t>(cp);
  }
  // Text that is no UTF-8, and text of several characters.
  const std::string texts[] = {
      "\x80",
      "\xC0\x80",
      "\xC1\xBF",
      "\xE0\x80\x80",
      "\xE0\x9F\xBF",
      "\xED\xA0\x80",
      "\xED\xBF\xBF",
      "\xF0\x80\x80\x80",
      "\xF4\x90\x80\x80",
      "\xF5\x80\x80\x80",
      "\xFE",
      "\xFF",
      "\xE3\x81",
      "\xE3",
      "\xE3\x81\x82\x81",
      "\xC2",
      "a\xC2",
      "\xE3\x41\x82",
      "記憶力 ｶﾅ ① ￢ ∵",
      "x\xF3\xA0\x80\x81y",
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(utf8_to_cp932(text), iconv.convert(text)) << testing::PrintToString(text);
  }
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
