#pragma once
// Every CP932 character and its UTF-8 form both ways, as glibc's iconv converts them, made
// into tables when the program is built (tools/make_cp932_tables.cpp): the program looks
// characters up with nothing to build or load at start-up.

#include <cstddef>
#include <cstdint>

namespace vantro::cp932_tables {

inline constexpr int kFirstTrail = 0x40;
inline constexpr int kLastTrail = 0xFC;
inline constexpr int kTrailCount = kLastTrail - kFirstTrail + 1;
inline constexpr int kLeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);

// Index of a CP932 lead byte (0x81-0x9F, 0xE0-0xFC) among the leads, or -1.
constexpr int lead_index(std::uint8_t lead) {
  if (lead >= 0x81 && lead <= 0x9F) return lead - 0x81;
  if (lead >= 0xE0 && lead <= 0xFC) return (0x9F - 0x81 + 1) + (lead - 0xE0);
  return -1;
}

// The UTF-8 of a character in 4 bytes: its length (0: does not decode, or decodes to a
// private-use character), then up to three bytes. One entry per byte that is no lead byte,
// and one per lead and trail byte 0x40-0xFC, lead by lead.
inline constexpr std::size_t kEntrySize = 4;
extern const char kSingleUtf8[];
extern const char kPairUtf8[];

// What iconv makes of each code point above ASCII that has a CP932 form, sorted by code
// point: code point << 16 | the CP932 bytes (one byte below 0x100, else lead << 8 | trail).
// ASCII stays as it is. No code point above U+FFFF has a CP932 form.
extern const std::uint32_t kEncodings[];
extern const std::size_t kEncodingCount;
// The code points iconv converts to nothing at all (the tag characters), sorted.
extern const char32_t kDropped[];
extern const std::size_t kDroppedCount;

}  // namespace vantro::cp932_tables
