#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <span>
#include <vector>

#include "card_format/permute.h"
#include "cards/ordering.h"
#include "console/text.h"
#include "tests/cards/ordering_test_deck.h"

namespace vantro {
namespace {

using ordering_test::DeckFixture;
using ordering_test::header_of;

std::vector<HeaderRecord> varied_deck(int n) {
  std::vector<HeaderRecord> deck;
  for (int c = 0; c < n; ++c) {
    deck.push_back(header_of(static_cast<std::uint16_t>(c), 8000U + static_cast<std::uint32_t>(c),
                             static_cast<std::uint16_t>(c % 7 + 1),
                             static_cast<std::uint8_t>(c % 6 + 1),
                             c % 4 == 0 ? kMarked : kNotMarked));
  }
  return deck;
}

// Where the shuffle started `seconds` after start-up sends each card: the permuted table.
std::vector<std::uint16_t> permuted(std::vector<std::uint16_t> table, std::uint16_t seconds) {
  Random random;
  random.seed(seconds);
  permute_randomly(table, random);
  return table;
}

std::vector<std::uint16_t> identity(int n) {
  std::vector<std::uint16_t> table(static_cast<std::size_t>(n));
  std::iota(table.begin(), table.end(), std::uint16_t{0});
  return table;
}

TEST(ShuffleDeck, MovesEachCardToItsEntryOfThePermutedTableTwiceInARow) {
  constexpr int n = 300;
  const auto deck = varied_deck(n);
  DeckFixture f;
  f.write_headers(deck);

  f.ctx.settings.start_time = f.sim.calendar_seconds() - 1234;
  shuffle_deck(f.ctx, n);
  const auto table1 = permuted(identity(n), 1234);
  std::vector<HeaderRecord> expected1(n);
  for (int j = 0; j < n; ++j) expected1[table1[j]] = deck[j];
  ASSERT_EQ(f.read_headers(n), expected1);
  EXPECT_TRUE(std::equal(table1.begin(), table1.end(), f.ctx.card_order_table.begin()));
  EXPECT_NE(expected1, deck);

  // The next shuffle permutes the table the last one left, not a fresh one.
  f.ctx.settings.start_time = f.sim.calendar_seconds() - 70000;  // seed 70000 - 65536
  shuffle_deck(f.ctx, n);
  const auto table2 = permuted(table1, 70000 - 65536);
  std::vector<HeaderRecord> expected2(n);
  for (int j = 0; j < n; ++j) expected2[table2[j]] = expected1[j];
  EXPECT_EQ(f.read_headers(n), expected2);
  EXPECT_TRUE(f.scratch_reserved(n));
}

TEST(ShuffleDeck, SameSecondsSinceStartSameOrder) {
  auto shuffled = [](int seconds) {
    DeckFixture f;
    f.write_headers(varied_deck(500));
    f.ctx.settings.start_time = f.sim.calendar_seconds() - seconds;
    shuffle_deck(f.ctx, 500);
    return f.card_numbers(500);
  };
  EXPECT_EQ(shuffled(17), shuffled(17));
  EXPECT_NE(shuffled(17), shuffled(18));
}

TEST(ShuffleDeck, IsAPermutationForEverySize) {
  for (int n : {1, 2, 3, 20, 1001, 5000}) {
    DeckFixture f;
    const auto deck = varied_deck(n);
    f.write_headers(deck);
    shuffle_deck(f.ctx, n);
    auto after = f.read_headers(n);
    if (n == 1) {
      EXPECT_EQ(after, deck);
    }
    std::sort(after.begin(), after.end(),
              [](const auto& a, const auto& b) { return a.card_number < b.card_number; });
    EXPECT_EQ(after, deck) << "n " << n;
  }
}

TEST(ShuffleDeck, PrintsTwoPassesOfMarksAndRecountsLevels) {
  for (const auto& [n, marks] :
       {std::pair{1, 0}, std::pair{13, 24}, std::pair{20, 38}, std::pair{1000, 38}}) {
    DeckFixture f;
    f.write_headers(varied_deck(n));
    f.ctx.level_counts = {99, 99, 99, 99, 99, 99};
    f.new_output();
    shuffle_deck(f.ctx, n);
    EXPECT_EQ(f.new_output(),
              sjis("    *-------  データをランダムに整序中です。しばらくお待ち下さい。-------*\n") +
                  ordering_test::repeated(sjis("→"), marks))
        << "n " << n;
    LevelCounts expected{};
    for (int c = 0; c < n; ++c) ++expected[static_cast<std::size_t>(c % 6)];
    EXPECT_EQ(f.ctx.level_counts, expected) << "n " << n;
  }
}

}  // namespace
}  // namespace vantro
