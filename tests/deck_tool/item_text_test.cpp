#include "deck_tool/model/item_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "deck_tool/model/item_bytes.h"
#include "deck_tool/model/normalized_text.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck {
namespace {

using test::cp932;

// Every byte and every pair of lead and any second byte, as an item may hold them.
std::vector<std::string> every_character() {
  std::vector<std::string> out;
  // A single-byte "]" would end the item in its line.
  for (int b = 0x20; b < 0x100; ++b) {
    if (b != ']') out.emplace_back(1, static_cast<char>(b));
  }
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x01; trail < 0x100; ++trail) {
      out.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    }
  }
  return out;
}

TEST(ItemText, EveryCharacterComesBackAsTheSameBytes) {
  int escaped = 0;
  int recorded = 0;
  for (const std::string& character : every_character()) {
    // Between other text, so that a character cannot borrow from its neighbours.
    const std::string item = "a" + character + "z";
    const std::string utf8 = item_to_utf8(item);
    const std::optional<RecordedBytes> record =
        read_item_bytes_record(item_bytes_record(CardItems{"", item, ""}));
    ASSERT_TRUE(record);
    // A lone lead byte makes a code with the "z" after it, so only pairs are counted.
    if ((*record)[1] && character.size() == 2) ++recorded;
    const ItemConversion back = cell_to_item(utf8, (*record)[1], false);
    ASSERT_TRUE(back.problems.empty()) << std::hex << static_cast<int>(character[0]);
    ASSERT_EQ(back.bytes, item) << std::hex << static_cast<int>(character[0]);
    if (utf8.find("\xF3") != std::string::npos) ++escaped;
  }
  // Plane 15 holds what has no character (the user-defined area, empty codes, stray bytes);
  // the codes with a twin are written as their character, and their bytes recorded.
  EXPECT_GT(escaped, 1880);
  EXPECT_LT(escaped, 12000);
  // 398 twins, and 20 IBM kanji whose NFC form is another code's.
  EXPECT_EQ(recorded, 418);
}

// Whether an item comes back is worked out a character at a time and kept; for any mix of
// characters it must be what converting the whole item there and back (and in NFC) says.
TEST(ItemText, AnItemComesBackExactlyWhenItsWholeTextDoes) {
  const std::vector<std::string> characters = every_character();
  std::mt19937 random(37);
  for (int round = 0; round < 4000; ++round) {
    std::string item;
    const int length = std::uniform_int_distribution<int>(1, 5)(random);
    for (int i = 0; i < length; ++i) {
      item +=
          characters[std::uniform_int_distribution<std::size_t>(0, characters.size() - 1)(random)];
    }
    const std::string utf8 = item_to_utf8(item);
    const ItemConversion back = utf8_to_item(utf8, false);
    const std::string nfc = nfc_of_cp932_text(utf8);
    const bool whole = back.problems.empty() && back.bytes == item &&
                       (nfc == utf8 || utf8_to_item(nfc, false).bytes == item);
    ASSERT_EQ(text_gives_bytes_back(item), whole) << round;
  }
}

TEST(ItemText, CharactersAreWrittenAsOtherProgramsShowThem) {
  struct Case {
    std::string item;
    std::string utf8;
    bool gives_bytes_back;
  };
  const std::vector<Case> cases = {
      {cp932("能力、才能"), "能力、才能", true},
      {cp932("（名）ｱｲｳ"), "（名）ｱｲｳ", true},
      {"C:\\path~", "C:\\path~", true},
      // The ≒ of NEC row 13 and an NEC-selected IBM kanji: Unicode gives their twins back.
      {"\x87\x90", "≒", false},
      {"\xED\x40", "纊", false},
      {"\x81\xE0", "≒", true},
      {"\xFA\x5C", "纊", true},
      // The user-defined area, a byte that is no character, and DEL.
      {"\xF0\x40", "\xF3\xBF\x81\x80", true},
      {"\x80", "\xF3\xB0\x82\x80", true},
      {"\x7F", "\xF3\xB0\x81\xBF", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(item_to_utf8(c.item), c.utf8) << c.utf8;
    EXPECT_EQ(text_gives_bytes_back(c.item), c.gives_bytes_back) << c.utf8;
  }
  // An export made when twins went out through plane 15 still comes back as the same bytes.
  EXPECT_EQ(utf8_to_item("\xF3\xB8\x9E\x90", false).bytes, "\x87\x90");
  EXPECT_EQ(item_to_display("\xF0\x40" + cp932("語") + "\x87\x90"), "〓語≒");
}

TEST(ItemText, WhatAnItemCannotHoldIsNamedOrReplaced) {
  using Kind = CellProblem::Kind;
  struct Case {
    const char* name;
    std::string utf8;
    std::vector<Kind> kinds;
    std::string replaced;  // the bytes with --replace, as UTF-8
  };
  const std::vector<Case> cases = {
      {"no CP932 form", "I ♥ NY", {Kind::no_cp932_form}, "I ？ NY"},
      {"emoji", "ok👍", {Kind::no_cp932_form}, "ok？"},
      {"tab and line breaks",
       "a\tb\r\nc\nd",
       {Kind::control, Kind::control, Kind::control},
       "a b c d"},
      {"other control", "a\x01", {Kind::control}, "a？"},
      {"closing bracket", "[sth]", {Kind::bracket}, "[sth］"},
      {"an escape of no code", "\xF3\xB0\x80\x81x", {}, "\x01x"},
      {"an escape past plane 15's codes", "\xF3\xBF\xBF\xBF", {Kind::no_cp932_form}, "？"},
  };
  for (const Case& c : cases) {
    const ItemConversion refused = utf8_to_item(c.utf8, false);
    std::vector<Kind> kinds;
    for (const CellProblem& p : refused.problems) kinds.push_back(p.kind);
    EXPECT_EQ(kinds, c.kinds) << c.name;
    EXPECT_EQ(utf8_to_item(c.utf8, true).bytes, c.kinds.empty() ? refused.bytes : cp932(c.replaced))
        << c.name;
  }
  EXPECT_EQ(describe(utf8_to_item("♥", false).problems.at(0)), "\"♥\" (U+2665)");
  EXPECT_EQ(describe(utf8_to_item("\t", false).problems.at(0)), "a tab");
  EXPECT_EQ(describe(utf8_to_item("\n", false).problems.at(0)), "a line break");
}

TEST(ItemText, AShiftJisCellKeepsItsBytesAndNamesWhatIsNoCharacter) {
  using Kind = CellProblem::Kind;
  struct Case {
    const char* name;
    std::string sjis;
    std::vector<Kind> kinds;
    std::string replaced;
  };
  const std::vector<Case> cases = {
      {"kana, kanji and a second byte of ]",
       cp932("ラ行の語") + "\x83\x5D",
       {},
       cp932("ラ行の語") + "\x83\x5D"},
      {"a lead byte at the end", "ab\x82", {Kind::not_shift_jis}, "ab" + cp932("？")},
      {"a lead byte before a tab",
       "\x82\tx",
       {Kind::not_shift_jis, Kind::control},
       cp932("？") + " x"},
      {"bytes CP932 leaves unused",
       "\x80\xA0\xFD",
       {Kind::not_shift_jis, Kind::not_shift_jis, Kind::not_shift_jis},
       cp932("？？？")},
      {"closing bracket", "a]", {Kind::bracket}, "a" + cp932("］")},
  };
  for (const Case& c : cases) {
    const ItemConversion refused = sjis_to_item(c.sjis, false);
    std::vector<Kind> kinds;
    for (const CellProblem& p : refused.problems) kinds.push_back(p.kind);
    EXPECT_EQ(kinds, c.kinds) << c.name;
    EXPECT_EQ(sjis_to_item(c.sjis, true).bytes, c.replaced) << c.name;
  }
  EXPECT_EQ(describe(sjis_to_item("\x80", false).problems.at(0)), "byte 0x80");
}

}  // namespace
}  // namespace vantro::deck
