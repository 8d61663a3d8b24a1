#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "card_format/sort_keys.h"
#include "cards/ordering.h"
#include "cards/sort_deck.h"
#include "console/text.h"
#include "tests/cards/ordering_test_deck.h"

namespace vantro {
namespace {

using ordering_test::DeckFixture;
using ordering_test::header_of;

// The fast placement must agree with the Shell sort and first-free-slot scan it replaces,
// most of all where many keys are equal (stability) and in the descending direction.
TEST(SortKeys, GivesTheOrderOfTheShellSortAndSlotScan) {
  std::mt19937 engine(12345);
  struct Shape {
    std::size_t n;
    std::uint32_t distinct;
  };
  std::vector<Shape> shapes;
  for (std::size_t n : {1U, 2U, 3U, 10U, 97U, 1000U}) {
    for (std::uint32_t distinct : {1U, 2U, 6U, 50U, 100000U}) shapes.push_back({n, distinct});
  }
  shapes.push_back({5000U, 6U});  // a full deck: every slot of the key array in use
  for (const auto& [n, distinct] : shapes) {
    std::uniform_int_distribution<std::uint32_t> key(0, distinct - 1);
    std::vector<std::uint32_t> keys(n);
    for (auto& k : keys) k = key(engine) * 65537U;  // keys above 16 bits too
    for (auto direction : {SortDirection::ascending, SortDirection::descending}) {
      const bool descending = direction == SortDirection::descending;
      EXPECT_EQ(sort_keys(keys, direction), ordering_test::plain_placement(keys, descending))
          << "n " << n << " distinct " << distinct << " descending " << descending;
    }
  }
}

struct SortCase {
  const char* name;
  int selector;
  std::vector<HeaderRecord> deck;  // card number = position
  std::vector<int> expected;       // card numbers by deck position afterwards
};

HeaderRecord with_level(std::uint16_t c, std::uint8_t level) {
  return header_of(c, 8000, 1, level);
}
HeaderRecord with_stamp(std::uint16_t c, std::uint32_t stamp) { return header_of(c, stamp); }
HeaderRecord with_count(std::uint16_t c, std::uint16_t count) { return header_of(c, 8000, count); }
HeaderRecord with_marker(std::uint16_t c, std::uint8_t marker) {
  return header_of(c, 8000, 1, 1, marker);
}

const std::vector<SortCase>& sort_cases() {
  static const std::vector<SortCase> cases = {
      {"levels 2,1,2,1 by level",
       3,
       {with_level(0, 2), with_level(1, 1), with_level(2, 2), with_level(3, 1)},
       {1, 3, 0, 2}},
      {"level-6 cards last",
       5,
       {with_level(0, 6), with_level(1, 1), with_level(2, 6), with_level(3, 3)},
       {1, 3, 0, 2}},
      {"newest first keeps equal stamps in order",
       6,
       {with_stamp(0, 9000), with_stamp(1, 9600), with_stamp(2, 9000)},
       {1, 0, 2}},
      {"a stamp past 16 bits sorts after an older one",
       1,
       {with_stamp(0, 70000), with_stamp(1, 40000), with_stamp(2, 30000)},
       {2, 1, 0}},
      {"40000 after 30000", 1, {with_stamp(0, 40000), with_stamp(1, 30000)}, {1, 0}},
      {"newest first across 16 bits",
       6,
       {with_stamp(0, 65535), with_stamp(1, 65536), with_stamp(2, 8000)},
       {1, 0, 2}},
      {"fewest reviews first",
       2,
       {with_count(0, 10000), with_count(1, 3), with_count(2, 65535), with_count(3, 3)},
       {1, 3, 0, 2}},
      {"marked first",
       4,
       {with_marker(0, kNotMarked), with_marker(1, kMarked), with_marker(2, kNotMarked),
        with_marker(3, kMarked)},
       {1, 3, 0, 2}},
      {"marker sort of an unmarked deck",
       4,
       {with_marker(0, kNotMarked), with_marker(1, kNotMarked), with_marker(2, kNotMarked)},
       {0, 1, 2}},
      {"one card", 1, {with_stamp(0, 9000)}, {0}},
  };
  return cases;
}

TEST(SortDeck, SmallDecksOfEverySelector) {
  for (const auto& c : sort_cases()) {
    DeckFixture f;
    f.write_headers(c.deck);
    const int n = static_cast<int>(c.deck.size());
    sort_deck(f.ctx, n, c.selector);
    EXPECT_EQ(f.card_numbers(n), c.expected) << c.name;
    // The records move whole: each position holds the header the card had before.
    for (const auto& h : f.read_headers(n)) EXPECT_EQ(h, c.deck[h.card_number]) << c.name;
    EXPECT_TRUE(f.scratch_reserved(n)) << c.name;
  }
}

// Every selector on a deck that was already reordered (so card numbers and positions differ)
// with few distinct values per field, against the plain passes.
TEST(SortDeck, AgreesWithThePlainPassesOnShuffledDecks) {
  std::mt19937 engine(99);
  constexpr int n = 600;
  std::vector<HeaderRecord> deck;
  for (int p = 0; p < n; ++p) {
    deck.push_back(header_of(static_cast<std::uint16_t>((p * 7) % n),
                             static_cast<std::uint32_t>(8000 + engine() % 4 * 30000),
                             static_cast<std::uint16_t>(engine() % 5),
                             static_cast<std::uint8_t>(1 + engine() % 6),
                             engine() % 3 == 0 ? kMarked : kNotMarked));
  }
  using Key = std::uint32_t (*)(const HeaderRecord&);
  const Key keys[] = {
      [](const HeaderRecord& r) -> std::uint32_t { return r.date_stamp; },
      [](const HeaderRecord& r) -> std::uint32_t { return r.review_count; },
      [](const HeaderRecord& r) -> std::uint32_t { return r.level; },
      [](const HeaderRecord& r) -> std::uint32_t { return r.marker; },
      [](const HeaderRecord& r) -> std::uint32_t { return r.level < 6 ? 1 : 2; },
      [](const HeaderRecord& r) -> std::uint32_t { return r.date_stamp; },
  };
  for (int selector = 1; selector <= 6; ++selector) {
    DeckFixture f;
    f.write_headers(deck);
    sort_deck(f.ctx, n, selector);

    std::vector<std::uint32_t> deck_keys;
    for (const auto& h : deck) deck_keys.push_back(keys[selector - 1](h));
    const auto targets = ordering_test::plain_placement(deck_keys, selector == 6);
    std::vector<HeaderRecord> expected(n);
    for (int j = 0; j < n; ++j) expected[targets[j]] = deck[j];
    EXPECT_EQ(f.read_headers(n), expected) << "selector " << selector;
  }
}

const char* const kHeadings[] = {
    "    *---  アクセス履歴時刻の古い順に整序中です。しばらくお待ち下さい。---*\n",
    "    *----  アクセス回数の少ない順に整序中です。しばらくお待ち下さい。----*\n",
    "    *----  記憶したレベルの低い順に整序中です。しばらくお待ち下さい。----*\n",
    "    *----  マークされたデータを上位移動中です。しばらくお待ち下さい。----*\n",
    "    *----  レベル６のデータを最下位移動中です。しばらくお待ち下さい。----*\n",
    "    *---   アクセス時刻の新しい順に整序中です。しばらくお待ち下さい。----*\n",
};

// 13 cards: each of the three passes prints 12 marks; 14 or more cards: 13 each.
TEST(SortDeck, PrintsItsHeadingThenThreePassesOfMarks) {
  for (int selector = 1; selector <= 6; ++selector) {
    for (const auto& [n, marks] :
         {std::pair{13, 36}, std::pair{14, 39}, std::pair{5000, 39}, std::pair{1, 0}}) {
      DeckFixture f;
      f.write_headers(std::vector<HeaderRecord>(n, header_of(0)));
      f.new_output();
      sort_deck(f.ctx, n, selector);
      EXPECT_EQ(f.new_output(),
                sjis(kHeadings[selector - 1]) + ordering_test::repeated(sjis("→"), marks))
          << "selector " << selector << " n " << n;
    }
  }
}

TEST(SortDeck, RecountsTheLevels) {
  DeckFixture f;
  f.write_headers({with_level(0, 6), with_level(1, 2), with_level(2, 6), with_level(3, 1)});
  f.ctx.level_counts = {9, 9, 9, 9, 9, 9};
  sort_deck(f.ctx, 4, 2);
  EXPECT_EQ(f.ctx.level_counts, (LevelCounts{1, 1, 0, 0, 0, 2}));
}

// A scratch file left behind by an earlier run that ended early is replaced by a fresh one.
TEST(SortDeck, ReplacesALeftoverScratchFile) {
  DeckFixture f;
  test::write_file(f.dir / "VANTRO3.$$$", std::string(10 * 50, '\x7f'));
  f.write_headers({with_level(0, 3), with_level(1, 1), with_level(2, 2)});
  sort_deck(f.ctx, 3, 3);
  EXPECT_EQ(f.card_numbers(3), (std::vector<int>{1, 2, 0}));
  EXPECT_TRUE(f.scratch_reserved(3));
}

// Regression: nothing of a long pass reached the terminal until the next key poll, so a slow
// drive looked frozen. The heading is shown before the work starts, each mark as it comes.
TEST(SortDeck, TheHeadingAndEachMarkAreShownAsTheyArePrinted) {
  DeckFixture f;
  std::vector<HeaderRecord> deck;
  for (int c = 0; c < 30; ++c) deck.push_back(with_level(static_cast<std::uint16_t>(c), 1));
  f.write_headers(deck);
  f.new_output();
  const std::size_t start = f.sim.console_output().size();
  ASSERT_TRUE(sort_deck(f.ctx, 30, 3));
  const std::vector<std::size_t>& presented = f.sim.presented();
  ASSERT_EQ(presented.size(), 1U + 39U);
  const std::string first = f.sim.console_output().substr(start, presented[0] - start);
  EXPECT_EQ(first,
            sjis("    *----  記憶したレベルの低い順に整序中です。しばらくお待ち下さい。----*\n"));
  for (std::size_t i = 1; i < presented.size(); ++i) {
    EXPECT_EQ(presented[i] - presented[i - 1], sjis("→").size()) << "mark " << i;
  }
}

}  // namespace
}  // namespace vantro
