// Export then import gives the same bytes, as a table and as an Anki package: on the demo deck,
// and on random decks whose items hold every kind of byte a deck line keeps, the codes with a
// twin and those with no Unicode character included, and whose cards never reviewed hold any
// level and count.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "card_format/history_line.h"
#include "card_format/history_rules.h"
#include "deck_tool/anki/package_export.h"
#include "deck_tool/anki/package_file.h"
#include "deck_tool/anki/package_import.h"
#include "deck_tool/command/text_import.h"
#include "deck_tool/tables/table_export.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck {
namespace {

using test::ScopedTimeZone;

std::string round_trip(const std::string& deck, Format format) {
  const HistoryReading loaded = read_history(deck, HistoryScan::until_refused);
  EXPECT_TRUE(loaded.findings.empty());
  const ImportResult imported = import_deck(export_deck(loaded, format), {});
  EXPECT_TRUE(imported.errors.empty())
      << imported.errors.at(0).line << ": " << imported.errors.at(0).text;
  return imported.deck;
}

std::string package_round_trip(const std::string& deck) {
  const HistoryReading loaded = read_history(deck, HistoryScan::until_refused);
  const std::string package = export_package(loaded, "deck", test::kNow);
  const PackageImport imported = import_package(read_package_bytes(package), {});
  EXPECT_TRUE(imported.errors.empty()) << imported.errors.at(0);
  return imported.deck;
}

TEST(RoundTrip, TheDemoDeckComesBackByteForByte) {
  ScopedTimeZone zone("JST-9");
  const std::string demo = test::demo_deck();
  ASSERT_GT(demo.size(), 10000U);
  for (const Format format : {Format::tsv, Format::csv}) {
    EXPECT_EQ(round_trip(demo, format), demo);
  }
  EXPECT_EQ(package_round_trip(demo), demo);
}

// A random character of the kinds items hold.
std::string random_character(std::mt19937& random) {
  const auto pick = [&](int low, int high) {
    return static_cast<char>(low +
                             static_cast<int>(random() % static_cast<unsigned>(high - low + 1)));
  };
  switch (random() % 8) {
    case 0:
    case 1: {
      const char c = pick(0x20, 0x7E);
      return c == ']' ? std::string("a") : std::string(1, c);
    }
    case 2:  // hiragana and kanji
      return {pick(0x82, 0x88), pick(0x9F, 0xF1)};
    case 3:  // half-width katakana, and bytes CP932 leaves without a character
      return std::string(
          1, random() % 2 ? pick(0xA1, 0xDF) : "\x80\xA0\xFD\xFE\xFF\x7F"[random() % 6]);
    case 4:  // NEC row 13, NEC-selected and IBM extensions, the user-defined area
      return {"\x87\xED\xEE\xFA\xFB\xF0\xF5"[random() % 7], pick(0x40, 0xFC)};
    case 5:  // a lead byte before any byte a line keeps: a tab, "[" and "]" among them
      return {pick(0x81, 0x9F), "\t\x01[]\x7F\x20\x5C\xFF"[random() % 8]};
    case 6:  // 0xFC, a lead byte to CP932 and a single byte to the deck's reader
      return {'\xFC', pick(0x40, 0x4B)};
    default:
      return {pick(0xE0, 0xEF), pick(0x40, 0xFC)};
  }
}

std::string random_item(std::mt19937& random, std::size_t limit) {
  std::string item;
  for (int n = static_cast<int>(random() % 20); n > 0; --n) item += random_character(random);
  return item.substr(0, clipped_length(item, limit));
}

// A deck as the drill programs save it: random cards, loaded and written back.
std::string random_deck(std::mt19937& random) {
  std::string deck;
  for (int n = 1 + static_cast<int>(random() % 300); n > 0; --n) {
    HeaderRecord header;
    header.marker = random() % 2 ? kMarked : kNotMarked;
    header.review_count = static_cast<std::uint16_t>(1 + random() % 65535);
    header.level = static_cast<std::uint8_t>(1 + random() % 6);
    header.date_stamp =
        static_cast<std::uint32_t>(random() % 5 == 0 ? 8000 : 8000 + random() % 400000);
    TextRecord text;
    clip_copy(random_item(random, kItem1Limit), text.item1);
    clip_copy(random_item(random, kItem2Limit), text.item2);
    clip_copy(random_item(random, kItem3Limit), text.item3);
    const std::string line = format_history_line(header, text);
    // Only the lines that load as they are written: the save writes nothing else.
    const HistoryReading loaded = read_history(line, HistoryScan::every_line);
    if (loaded.headers.size() != 1 || !loaded.findings.empty()) continue;
    if (format_history_line(loaded.headers[0], loaded.texts[0]) != line) continue;
    deck += line;
  }
  return deck;
}

TEST(RoundTrip, RandomDecksComeBackByteForByte) {
  // A zone with summer time, so that hours near its changes go through too.
  ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
  std::mt19937 random(20261220);
  std::size_t cards = 0;
  std::size_t escapes = 0;
  for (int trial = 0; trial < 40; ++trial) {
    const std::string deck = random_deck(random);
    if (deck.empty()) continue;
    const HistoryReading loaded = read_history(deck, HistoryScan::every_line);
    cards += loaded.headers.size();
    const std::string text = export_deck(loaded, Format::tsv);
    for (std::size_t at = text.find("\xF3"); at != std::string::npos;
         at = text.find("\xF3", at + 1)) {
      ++escapes;
    }
    for (const Format format : {Format::tsv, Format::csv}) {
      ASSERT_EQ(round_trip(deck, format), deck) << "trial " << trial;
    }
    ASSERT_EQ(package_round_trip(deck), deck) << "trial " << trial;
  }
  EXPECT_GT(cards, 2000U);
  EXPECT_GT(escapes, 5000U);
}

}  // namespace
}  // namespace vantro::deck
