#include "card_format/permute.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

namespace vantro {
namespace {

std::vector<std::uint16_t> identity(std::size_t n) {
  std::vector<std::uint16_t> table(n);
  std::iota(table.begin(), table.end(), std::uint16_t{0});
  return table;
}

struct Draw {
  int value = 0;
  int draws = 0;          // how many it took
  bool at_limit = false;  // a draw of exactly `limit` was rejected on the way
};

// The first draw below `limit`.
Draw accepted_draw(Random& random, int limit) {
  Draw d;
  for (;;) {
    d.value = random.next();
    ++d.draws;
    if (d.value < limit) return d;
    if (d.value == limit) d.at_limit = true;
  }
}

// The permutation done the plain way: the walk steps forward entry by entry, passing over the
// placed ones.
void walking_permute(std::vector<std::uint16_t>& table, Random& random) {
  constexpr std::uint16_t placed = 0x8000;
  const std::size_t n = table.size();
  std::size_t remaining = n;
  for (std::size_t i = 0; i < n; ++i) {
    if (table[i] & placed) continue;
    std::size_t k = i;
    std::uint16_t carried = table[i];
    for (;;) {
      std::size_t e = 0;
      while ((std::size_t{1} << e) <= remaining) ++e;
      const int limit = static_cast<int>(remaining * (std::size_t{1} << (15 - e)) - 1);
      int r = random.next();
      while (r >= limit) r = random.next();
      for (std::size_t steps = static_cast<std::size_t>(r) % remaining + 1; steps > 0;) {
        k = (k + 1) % n;
        if (!(table[k] & placed)) --steps;
      }
      const std::uint16_t displaced = table[k];
      table[k] = static_cast<std::uint16_t>(carried | placed);
      --remaining;
      if (k == i) break;
      carried = displaced;
    }
  }
  for (auto& entry : table) entry = static_cast<std::uint16_t>(entry & ~placed);
}

TEST(PermuteRandomly, GivesTheOrderOfTheEntryByEntryWalk) {
  for (std::size_t n : {1U, 2U, 3U, 4U, 5U, 7U, 8U, 9U, 31U, 32U, 33U, 1000U, 4096U, 5000U}) {
    for (int seed : {0, 1, 2, 3, 1234, 40000, 65535}) {
      Random random, expected_random;
      random.seed(static_cast<std::uint16_t>(seed));
      expected_random.seed(static_cast<std::uint16_t>(seed));
      auto table = identity(n);
      auto expected = table;
      permute_randomly(table, random);
      walking_permute(expected, expected_random);
      ASSERT_EQ(table, expected) << "n " << n << " seed " << seed;
      ASSERT_EQ(random.next(), expected_random.next()) << "n " << n << " seed " << seed;
    }
  }
}

TEST(PermuteRandomly, KeepsEveryEntryOnceForManySizesAndSeeds) {
  for (std::size_t n : {1U, 2U, 3U, 5U, 17U, 256U, 4999U, 5000U}) {
    for (int seed : {0, 1, 777, 65535}) {
      Random random;
      random.seed(static_cast<std::uint16_t>(seed));
      // Entries that are not their own positions, and not small, still survive.
      std::vector<std::uint16_t> table(n);
      for (std::size_t i = 0; i < n; ++i) table[i] = static_cast<std::uint16_t>(32767 - 3 * i);
      auto sorted_before = table;
      permute_randomly(table, random);
      std::sort(sorted_before.begin(), sorted_before.end());
      std::sort(table.begin(), table.end());
      EXPECT_EQ(table, sorted_before) << "n " << n << " seed " << seed;
    }
  }
}

TEST(PermuteRandomly, SameSeedSameOrderOtherSeedOtherOrder) {
  auto run = [](std::uint16_t seed) {
    Random random;
    random.seed(seed);
    auto table = identity(1000);
    permute_randomly(table, random);
    return table;
  };
  EXPECT_EQ(run(42), run(42));
  EXPECT_NE(run(42), run(43));
  EXPECT_NE(run(42), identity(1000));
}

// With two entries the first placement decides: an even accepted draw (steps 1) sends entry
// 0 to position 1, an odd one (steps 2) walks back onto position 0. Draws of 16383 and more
// are rejected (limit = 2 * 2^13 - 1, and 1 * 2^14 - 1 once one entry is left); the second
// entry is placed with one more accepted draw either way.
TEST(PermuteRandomly, TwoEntriesFollowTheRejectionBoundAndTheWalk) {
  int rejected = 0;
  int rejected_at_limit = 0;
  for (int seed = 0; seed < 65536; ++seed) {
    Random expected_random;
    expected_random.seed(static_cast<std::uint16_t>(seed));
    const Draw first = accepted_draw(expected_random, 16383);
    const Draw second = accepted_draw(expected_random, 16383);
    const bool swapped = first.value % 2 == 0;
    rejected += first.draws + second.draws > 2 ? 1 : 0;
    rejected_at_limit += first.at_limit || second.at_limit ? 1 : 0;

    Random random;
    random.seed(static_cast<std::uint16_t>(seed));
    std::vector<std::uint16_t> table{10, 20};
    permute_randomly(table, random);
    ASSERT_EQ(table,
              swapped ? std::vector<std::uint16_t>({20, 10}) : std::vector<std::uint16_t>({10, 20}))
        << "seed " << seed;
    // Both generators have made the same number of draws.
    ASSERT_EQ(random.next(), expected_random.next()) << "seed " << seed;
  }
  EXPECT_GT(rejected, 0);
  EXPECT_GT(rejected_at_limit, 0);
}

TEST(PermuteRandomly, OneEntryStaysAndStillDrawsOnce) {
  for (int seed : {0, 5, 31337}) {
    Random random, expected_random;
    random.seed(static_cast<std::uint16_t>(seed));
    expected_random.seed(static_cast<std::uint16_t>(seed));
    accepted_draw(expected_random, 16383);  // limit = 1 * 2^14 - 1
    std::vector<std::uint16_t> table{4321};
    permute_randomly(table, random);
    EXPECT_EQ(table, std::vector<std::uint16_t>{4321});
    EXPECT_EQ(random.next(), expected_random.next());
  }
}

// Every placement picks uniformly among the free positions, so each of the 24 orders of four
// entries comes up about equally often over all seeds.
TEST(PermuteRandomly, AllOrdersOfFourAreAboutEquallyLikely) {
  std::map<std::vector<std::uint16_t>, int> seen;
  for (int seed = 0; seed < 65536; ++seed) {
    Random random;
    random.seed(static_cast<std::uint16_t>(seed));
    auto table = identity(4);
    permute_randomly(table, random);
    ++seen[table];
  }
  ASSERT_EQ(seen.size(), 24U);
  for (const auto& [order, count] : seen) {
    EXPECT_NEAR(count, 65536 / 24, 65536 / 24 / 10);
  }
}

TEST(RunTimeSeed, IsTheSecondsSinceStartCutTo16Bits) {
  EXPECT_EQ(run_time_seed(1000, 1000), 0);
  EXPECT_EQ(run_time_seed(1000 + 65535, 1000), 65535);
  EXPECT_EQ(run_time_seed(1000 + 65536 + 7, 1000), 7);
  EXPECT_EQ(run_time_seed(999, 1000), 65535);  // a clock set back
}

}  // namespace
}  // namespace vantro
