#pragma once
// Sound made at one sample rate, played at another: the synthesiser's words at the rate of the
// speaker's stream.

#include <cstdint>
#include <span>
#include <vector>

namespace vantro {

// `samples` at `from_rate` as samples at `to_rate`, lasting as long; nothing when either rate
// is 0 or the converter fails.
std::vector<std::int16_t> convert_rate(std::span<const std::int16_t> samples, unsigned from_rate,
                                       unsigned to_rate);

}  // namespace vantro
