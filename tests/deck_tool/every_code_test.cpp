// Every two-byte CP932 code through an export and back: each comes out as the character an
// independent decoder gives (Python's cp932 codec, data/cp932_table.txt), and comes back as the
// same bytes, in a deck of 481 cards that holds them all.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "card_format/history_line.h"
#include "card_format/history_rules.h"
#include "deck_tool/command/text_import.h"
#include "deck_tool/model/item_text.h"
#include "deck_tool/tables/table_export.h"
#include "platform/utf8.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck {
namespace {

struct Code {
  std::uint16_t code = 0;
  char32_t character = 0;
  char32_t nfc = 0;  // its NFC form
  std::string bytes() const {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  }
  bool user_defined() const { return code >= 0xF040 && code <= 0xF9FC; }
};

std::vector<Code> independent_table() {
  std::istringstream lines(test::read_file(std::filesystem::path(VANTRO_SOURCE_DIR) /
                                           "tests/deck_tool/data/cp932_table.txt"));
  const auto code_point = [](const std::string& text) {
    return static_cast<char32_t>(std::stoul(text.substr(2), nullptr, 16));
  };
  std::vector<Code> codes;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string code;
    std::string character;
    std::string nfc;
    fields >> code >> character >> nfc;
    codes.push_back({static_cast<std::uint16_t>(std::stoul(code, nullptr, 16)),
                     code_point(character), code_point(nfc.empty() ? character : nfc)});
  }
  return codes;
}

std::string utf8_of(char32_t cp) {
  std::string out;
  append_utf8(out, cp);
  return out;
}

// The private-use characters of well-formed UTF-8 text, in their order.
std::vector<char32_t> private_use_in(std::string_view text) {
  std::vector<char32_t> found;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) cp = (cp << 6) | (text[at + i] & 0x3F);
    at += length;
    if ((cp >= 0xE000 && cp <= 0xF8FF) || cp >= 0xF0000) found.push_back(cp);
  }
  return found;
}

// The codes whose twin a conversion from Unicode gives: NEC row 13's symbols that JIS row 2
// holds too, the NEC-selected IBM extensions, and the IBM symbols that NEC row 13 holds too.
bool has_twin(std::uint16_t code) {
  static constexpr std::uint16_t kRanges[][2] = {
      {0x8790, 0x8792}, {0x8795, 0x8797}, {0x879A, 0x879C},
      {0xED40, 0xEEFC}, {0xFA4A, 0xFA54}, {0xFA58, 0xFA5B},
  };
  for (const auto& range : kRanges) {
    if (code >= range[0] && code <= range[1]) return true;
  }
  return false;
}

TEST(EveryCode, IsExportedAsTheCharacterAnIndependentDecoderGives) {
  const std::vector<Code> codes = independent_table();
  ASSERT_EQ(codes.size(), 9604U);
  std::set<char32_t> characters;
  for (const Code& c : codes) characters.insert(c.character);
  int twins = 0;
  int normalized = 0;
  for (const Code& c : codes) {
    // The user-defined area has no standard character and keeps its code in plane 15.
    const std::string expected =
        c.user_defined() ? utf8_of(0xF0000 + c.code) : utf8_of(c.character);
    ASSERT_EQ(item_to_utf8(c.bytes()), expected) << std::hex << c.code;
    // The bytes are recorded where the character, or its NFC form, is another code's too.
    const bool other_in_nfc = c.nfc != c.character && characters.contains(c.nfc);
    ASSERT_EQ(text_gives_bytes_back(c.bytes()), !has_twin(c.code) && !other_in_nfc)
        << std::hex << c.code;
    twins += has_twin(c.code) ? 1 : 0;
    normalized += other_in_nfc && !has_twin(c.code) ? 1 : 0;
  }
  EXPECT_EQ(twins, 398);
  EXPECT_EQ(normalized, 20);
}

// The first line where two decks differ, or nothing, so that a failure shows one card.
std::string first_difference(const std::string& got, const std::string& wanted) {
  std::istringstream a(got);
  std::istringstream b(wanted);
  std::string line_a;
  std::string line_b;
  for (int line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(a, line_a));
    const bool more_b = static_cast<bool>(std::getline(b, line_b));
    if (!more_a && !more_b) return {};
    if (more_a != more_b || line_a != line_b) {
      return "line " + std::to_string(line) + ": " + line_a + " instead of " + line_b;
    }
  }
}

// 481 cards of 20 codes in the Japanese, 15 of them again in the note, the other way round.
std::string deck_of_every_code(const std::vector<Code>& codes) {
  std::string deck;
  for (std::size_t first = 0, card = 0; first < codes.size(); first += 20, ++card) {
    std::string japanese;
    for (std::size_t i = first; i < first + 20 && i < codes.size(); ++i) {
      japanese += codes[i].bytes();
    }
    std::string note;
    for (std::size_t i = japanese.size(); i >= 2 && note.size() < 30; i -= 2) {
      note += japanese.substr(i - 2, 2);
    }
    HeaderRecord header;
    header.marker = card % 3 == 0 ? kMarked : kNotMarked;
    header.review_count = static_cast<std::uint16_t>(1 + card);
    header.level = static_cast<std::uint8_t>(1 + card % 6);
    header.date_stamp = static_cast<std::uint32_t>(300000 + card);
    TextRecord text;
    clip_copy(note, text.item1);
    clip_copy(japanese, text.item2);
    clip_copy("card " + std::to_string(card), text.item3);
    deck += format_history_line(header, text);
  }
  return deck;
}

TEST(EveryCode, ADeckOfThemAllShowsNoPrivateUseButTheUserDefinedAreaAndComesBack) {
  test::ScopedTimeZone zone("JST-9");
  const std::vector<Code> codes = independent_table();
  const std::string deck = deck_of_every_code(codes);
  const HistoryReading loaded = read_history(deck, HistoryScan::every_line);
  ASSERT_TRUE(loaded.findings.empty());
  ASSERT_EQ(loaded.headers.size(), 481U);
  for (const Format format : {Format::tsv, Format::csv}) {
    const std::string text = export_deck(loaded, format);
    for (const char32_t cp : private_use_in(text)) {
      ASSERT_TRUE(cp >= 0xF0000 + 0xF040 && cp <= 0xF0000 + 0xF9FC)
          << std::hex << static_cast<std::uint32_t>(cp);
    }
    const ImportResult back = import_deck(text, {});
    ASSERT_TRUE(back.errors.empty()) << back.errors.at(0).line << ": " << back.errors.at(0).text;
    EXPECT_EQ(first_difference(back.deck, deck), "");
  }
}

// Anki stores every field in NFC, which turns the Angstrom sign and 22 IBM kanji into other
// characters; the cards still come back as the same bytes.
TEST(EveryCode, ADeckOfThemAllComesBackFromItsTextInNfc) {
  test::ScopedTimeZone zone("JST-9");
  const std::vector<Code> codes = independent_table();
  const std::string deck = deck_of_every_code(codes);
  std::string text = export_deck(read_history(deck, HistoryScan::every_line), Format::tsv);
  int changed = 0;
  for (const Code& c : codes) {
    if (c.nfc == c.character) continue;
    const std::string from = utf8_of(c.character);
    const std::string to = utf8_of(c.nfc);
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
      text.replace(at, from.size(), to);
      at += to.size();
      ++changed;
    }
  }
  EXPECT_GT(changed, 45);
  const ImportResult back = import_deck(text, {});
  ASSERT_TRUE(back.errors.empty()) << back.errors.at(0).line << ": " << back.errors.at(0).text;
  EXPECT_EQ(first_difference(back.deck, deck), "");
}

}  // namespace
}  // namespace vantro::deck
