#pragma once
// A number with the noun it counts, in the singular for one: "1 card", "431 cards".

#include <string>
#include <string_view>

namespace vantro::deck {

// `many` defaults to `one` and an "s".
inline std::string counted(long long n, std::string_view one, std::string_view many = {}) {
  std::string out = std::to_string(n) + " ";
  if (n == 1) return out += one;
  if (many.empty()) return (out += one) += "s";
  return out += many;
}

// The verb that goes with `n` things: "has" for one, "have" for more.
inline std::string_view has_or_have(long long n) { return n == 1 ? "has" : "have"; }

}  // namespace vantro::deck
