#pragma once
// Bytes read from outside into memory up to a limit, whose buffer never grows past the limit:
// an input refused there costs at most the limit, not the doubling a string's growth would
// make of it first.

#include <algorithm>
#include <cstddef>
#include <string>

namespace vantro::deck {

// Past this size the buffer grows to the limit in one step: doubling a buffer near the limit
// would hold the old one and the new one at once, one and a half times the limit.
inline constexpr std::size_t kGrowToLimitPast = std::size_t{64} << 20;

// Appends `n` bytes to `out`, or nothing and false when `out` would then hold more than `limit`.
inline bool append_within(std::string& out, const char* data, std::size_t n, std::size_t limit) {
  if (out.size() > limit || n > limit - out.size()) return false;
  const std::size_t needed = out.size() + n;
  if (needed > out.capacity()) {
    std::size_t grown = std::max(needed, 2 * out.capacity());
    if (grown > kGrowToLimitPast) grown = limit;
    out.reserve(std::min(limit, grown));
  }
  out.append(data, n);
  return true;
}

}  // namespace vantro::deck
