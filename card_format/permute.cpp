#include "card_format/permute.h"

#include <bit>
#include <cstddef>
#include <vector>

namespace vantro {
namespace {

constexpr std::uint16_t kPlaced = 0x8000;

// A draw uniform over 0 .. remaining - 1: draws are rejected above the largest multiple of
// remaining (scaled into the generator's range) so that no residue is favoured.
std::size_t draw_steps(Random& random, std::size_t remaining) {
  const auto bits = static_cast<int>(std::bit_width(remaining));
  const auto limit = static_cast<int>((remaining << (15 - bits)) - 1);
  int r = random.next();
  while (r >= limit) r = random.next();
  return static_cast<std::size_t>(r) % remaining + 1;
}

// The entries not yet placed, counted in a Fenwick tree: the walk forward over unplaced
// entries becomes one rank lookup, so a whole deck is permuted in n log n instead of n^2.
class FreeEntries {
 public:
  explicit FreeEntries(std::span<const std::uint16_t> table) : tree_(table.size() + 1, 0) {
    for (std::size_t i = 1; i < tree_.size(); ++i) {
      if ((table[i - 1] & kPlaced) == 0) ++tree_[i];
      total_ += (table[i - 1] & kPlaced) == 0 ? 1 : 0;
      const std::size_t parent = i + (i & (~i + 1));
      if (parent < tree_.size()) tree_[parent] += tree_[i];
    }
  }

  void remove(std::size_t index) {
    for (std::size_t i = index + 1; i < tree_.size(); i += i & (~i + 1)) --tree_[i];
    --total_;
  }

  // The entry the walk from `from` stops on: the `steps`-th free entry after it, wrapping
  // around the end of the table as often as needed.
  std::size_t walk(std::size_t from, std::size_t steps) const {
    const std::size_t rank = (free_up_to(from) + steps - 1) % total_ + 1;
    return with_rank(rank);
  }

 private:
  std::size_t free_up_to(std::size_t index) const {  // free entries at 0 .. index
    std::size_t count = 0;
    for (std::size_t i = index + 1; i > 0; i -= i & (~i + 1)) count += tree_[i];
    return count;
  }

  std::size_t with_rank(std::size_t rank) const {  // the rank-th free entry, from 1
    std::size_t at = 0;
    for (std::size_t step = std::bit_floor(tree_.size() - 1); step > 0; step >>= 1) {
      if (at + step < tree_.size() && tree_[at + step] < rank) {
        at += step;
        rank -= tree_[at];
      }
    }
    return at;
  }

  std::vector<std::size_t> tree_;
  std::size_t total_ = 0;
};

}  // namespace

void permute_randomly(std::span<std::uint16_t> table, Random& random) {
  const std::size_t n = table.size();
  FreeEntries free_entries(table);
  std::size_t remaining = n;
  for (std::size_t i = 0; i < n; ++i) {
    if ((table[i] & kPlaced) != 0) continue;
    std::size_t k = i;
    std::uint16_t carried = table[i];
    for (;;) {
      k = free_entries.walk(k, draw_steps(random, remaining));
      const std::uint16_t displaced = table[k];
      table[k] = static_cast<std::uint16_t>(carried | kPlaced);
      free_entries.remove(k);
      --remaining;
      if (k == i) break;
      carried = displaced;
    }
  }
  for (auto& entry : table) entry = static_cast<std::uint16_t>(entry & ~kPlaced);
}

}  // namespace vantro
