#pragma once
// The random permutation of the shuffle and of the games' five answer slots.

#include <cstdint>
#include <span>

#include "card_format/random.h"

namespace vantro {

// Permutes the entries in place (each must be below 32768: the top bit marks an entry as
// placed while the permutation runs). The same generator state gives the same result.
void permute_randomly(std::span<std::uint16_t> table, Random& random);

// The seed every user of the generator starts it with: the seconds since start-up, cut to
// 16 bits.
constexpr std::uint16_t run_time_seed(std::int64_t now, std::int64_t start_time) {
  return static_cast<std::uint16_t>(static_cast<std::uint64_t>(now - start_time) & 0xFFFFU);
}

}  // namespace vantro
