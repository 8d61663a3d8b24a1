#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "cards/ordering.h"
#include "cards/sort_deck.h"
#include "console/text.h"
#include "tests/cards/ordering_test_deck.h"

namespace vantro {
namespace {

using ordering_test::DeckFixture;
using ordering_test::header_of;

std::vector<HeaderRecord> mixed_deck(int n) {
  std::mt19937 engine(7);
  std::vector<HeaderRecord> deck;
  for (int c = 0; c < n; ++c) {
    deck.push_back(header_of(
        static_cast<std::uint16_t>(c), static_cast<std::uint32_t>(8000 + engine() % 3),
        static_cast<std::uint16_t>(engine() % 4), static_cast<std::uint8_t>(1 + engine() % 6),
        engine() % 2 == 0 ? kMarked : kNotMarked));
  }
  return deck;
}

TEST(RestoreRegistrationOrder, UndoesAnySequenceOfShufflesAndSorts) {
  constexpr int n = 257;
  const auto deck = mixed_deck(n);
  std::mt19937 engine(3);
  for (int round = 0; round < 5; ++round) {
    DeckFixture f;
    f.write_headers(deck);
    for (int step = 0; step < 4; ++step) {
      const int op = static_cast<int>(engine() % 7);
      f.ctx.settings.start_time = f.sim.calendar_seconds() - static_cast<int>(engine() % 100);
      if (op == 0) {
        shuffle_deck(f.ctx, n);
      } else {
        sort_deck(f.ctx, n, op);
      }
    }
    ASSERT_NE(f.read_headers(n), deck) << "round " << round;
    const auto table = f.ctx.card_order_table;
    const auto counts = f.ctx.level_counts;

    restore_registration_order(f.ctx, n);
    EXPECT_EQ(f.read_headers(n), deck) << "round " << round;
    restore_registration_order(f.ctx, n);
    EXPECT_EQ(f.read_headers(n), deck) << "round " << round;
    EXPECT_EQ(f.ctx.card_order_table, table);  // left as the shuffles made it
    EXPECT_EQ(f.ctx.level_counts, counts);
    EXPECT_TRUE(f.scratch_reserved(n));
  }
}

TEST(RestoreRegistrationOrder, PrintsCirclesForTwoPasses) {
  for (const auto& [n, marks] : {std::pair{1, 0}, std::pair{13, 24}, std::pair{400, 38}}) {
    DeckFixture f;
    f.write_headers(mixed_deck(n));
    f.new_output();
    restore_registration_order(f.ctx, n);
    EXPECT_EQ(f.new_output(),
              sjis("    *-------  データ列を登録順に復元中です。しばらくお待ち下さい。-------*\n") +
                  ordering_test::repeated(sjis("○"), marks))
        << "n " << n;
  }
}

TEST(ClearMarkers, UnmarksEveryCardAndKeepsTheOrder) {
  constexpr int n = 100;
  auto deck = mixed_deck(n);
  std::reverse(deck.begin(), deck.end());  // an order other than registration order
  DeckFixture f;
  f.write_headers(deck);
  f.ctx.level_counts = {1, 2, 3, 4, 5, 6};
  f.new_output();
  clear_markers(f.ctx, n);

  for (auto& h : deck) h.marker = kNotMarked;
  EXPECT_EQ(f.read_headers(n), deck);
  EXPECT_EQ(f.ctx.level_counts, (LevelCounts{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(f.new_output(),
            sjis("    *-----  全データのマーカーを初期化中です。しばらくお待ち下さい。-----*\n") +
                ordering_test::repeated(sjis("→"), 39));
  EXPECT_TRUE(f.scratch_reserved(n));
}

TEST(ClearMarkers, OneCardPrintsNoMarks) {
  DeckFixture f;
  f.write_headers({header_of(0, 8000, 1, 1, kMarked)});
  f.new_output();
  clear_markers(f.ctx, 1);
  EXPECT_EQ(f.read_headers(1)[0].marker, kNotMarked);
  EXPECT_EQ(f.new_output(),
            sjis("    *-----  全データのマーカーを初期化中です。しばらくお待ち下さい。-----*\n"));
}

}  // namespace
}  // namespace vantro
