#pragma once
// The random generator of the shuffle and the games: results 0..32767, restarted by a
// 16-bit seed (the C standard's sample generator, so a seed always gives the same run).

#include <cstdint>

namespace vantro {

class Random {
 public:
  static constexpr int kMax = 32767;

  void seed(std::uint16_t seed) { next_ = seed; }
  int next() {
    next_ = next_ * 1103515245U + 12345U;
    return static_cast<int>((next_ / 65536U) % 32768U);
  }

 private:
  std::uint32_t next_ = 1;
};

}  // namespace vantro
