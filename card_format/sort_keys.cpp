#include "card_format/sort_keys.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace vantro {

std::vector<std::uint16_t> sort_keys(std::span<const std::uint32_t> keys, SortDirection direction) {
  std::vector<std::uint16_t> by_rank(keys.size());
  std::iota(by_rank.begin(), by_rank.end(), std::uint16_t{0});
  if (direction == SortDirection::ascending) {
    std::stable_sort(by_rank.begin(), by_rank.end(),
                     [&](std::uint16_t a, std::uint16_t b) { return keys[a] < keys[b]; });
  } else {
    std::stable_sort(by_rank.begin(), by_rank.end(),
                     [&](std::uint16_t a, std::uint16_t b) { return keys[a] > keys[b]; });
  }
  std::vector<std::uint16_t> targets(keys.size());
  for (std::size_t rank = 0; rank < by_rank.size(); ++rank) {
    targets[by_rank[rank]] = static_cast<std::uint16_t>(rank);
  }
  return targets;
}

}  // namespace vantro
