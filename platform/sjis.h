#pragma once
// The one test of Shift-JIS (CP932) text every reader of it needs.

namespace vantro {

// True for the first byte of a two-byte Shift-JIS character.
constexpr bool is_sjis_lead_byte(int b) {
  const int low = b & 0xFF;
  return (low >= 0x81 && low <= 0x9F) || (low >= 0xE0 && low <= 0xFB);
}

}  // namespace vantro
