#pragma once
// The scan codes of the PC keyboard's extended keys, as the BIOS hands them out after a 0 byte:
// the terminal's key decoder makes them and the screens read them back.

#include <cstdint>

namespace vantro::scan {

inline constexpr std::uint8_t f1 = 59;
inline constexpr std::uint8_t f2 = 60;
inline constexpr std::uint8_t f3 = 61;
inline constexpr std::uint8_t f4 = 62;
inline constexpr std::uint8_t f5 = 63;
inline constexpr std::uint8_t f6 = 64;
inline constexpr std::uint8_t f7 = 65;
inline constexpr std::uint8_t f8 = 66;
inline constexpr std::uint8_t f9 = 67;
inline constexpr std::uint8_t f10 = 68;
inline constexpr std::uint8_t home = 71;
inline constexpr std::uint8_t up = 72;
inline constexpr std::uint8_t page_up = 73;
inline constexpr std::uint8_t left = 75;
inline constexpr std::uint8_t right = 77;
inline constexpr std::uint8_t end = 79;
inline constexpr std::uint8_t down = 80;
inline constexpr std::uint8_t page_down = 81;
inline constexpr std::uint8_t insert = 82;
inline constexpr std::uint8_t del = 83;

}  // namespace vantro::scan
