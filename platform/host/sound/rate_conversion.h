#pragma once
// Sound made at one sample rate, played at another: the synthesiser's words at the rate of the
// speaker's stream. The converter's library is loaded with dlopen(3) the first time it is
// wanted: only speech needs it, and a start that loads it is slower for every user.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vantro {

// `samples` at `from_rate` as samples at `to_rate`, lasting as long; nothing when either rate
// is 0, the converter's library cannot be loaded or the converter fails.
std::vector<std::int16_t> convert_rate(std::span<const std::int16_t> samples, unsigned from_rate,
                                       unsigned to_rate);

// Why rates cannot be converted (the converter's library missing); empty when they can. Loads
// the library, as the first conversion would.
std::string rate_conversion_failure();

}  // namespace vantro
