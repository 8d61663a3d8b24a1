#pragma once
// A card as the work files store it: a header record per deck position and a text record
// per card number. Both are written byte for byte, little-endian, with no separators.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vantro {

// A deck holds at most this many cards: the card order table has one entry a card.
inline constexpr int kMaxCards = 5000;

// The date stamp is 32 bits wide (the 16-bit hour count wrapped in 1997), so the header
// record is 10 bytes: card number u16, date stamp u32, review count u16, level u8, marker u8.
inline constexpr std::size_t kHeaderRecordSize = 10;
inline constexpr std::size_t kTextRecordSize = 123;

inline constexpr std::uint8_t kMarked = 1;
inline constexpr std::uint8_t kNotMarked = 2;

struct HeaderRecord {
  std::uint16_t card_number = 0;  // registration number: line index in the history file
  std::uint32_t date_stamp = 0;   // hours since 1990-01-01 00:00
  std::uint16_t review_count = 0;
  std::uint8_t level = 0;   // 1..6
  std::uint8_t marker = 0;  // kMarked or kNotMarked

  friend bool operator==(const HeaderRecord&, const HeaderRecord&) = default;
};

// Three NUL-terminated Shift-JIS items of at most 30, 40 and 50 bytes.
struct TextRecord {
  std::array<char, 31> item1{};
  std::array<char, 41> item2{};
  std::array<char, 51> item3{};
};

// The text of an item, up to its terminator.
template <std::size_t N>
std::string_view item_text(const std::array<char, N>& item) {
  std::size_t length = 0;
  while (length < N && item[length] != '\0') ++length;
  return {item.data(), length};
}

std::array<std::byte, kHeaderRecordSize> encode(const HeaderRecord& record);
HeaderRecord decode_header(const std::array<std::byte, kHeaderRecordSize>& bytes);
std::array<std::byte, kTextRecordSize> encode(const TextRecord& record);
TextRecord decode_text(const std::array<std::byte, kTextRecordSize>& bytes);

}  // namespace vantro
