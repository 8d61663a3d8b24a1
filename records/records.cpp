#include "records/records.h"

#include <cstring>

namespace vantro {

namespace {

template <std::size_t N>
void put_u16(std::array<std::byte, N>& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<std::byte>(v & 0xFFU);
  out[at + 1] = static_cast<std::byte>(v >> 8);
}

template <std::size_t N>
void put_u32(std::array<std::byte, N>& out, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<std::byte>((v >> (8 * i)) & 0xFFU);
}

template <std::size_t N>
std::uint16_t get_u16(const std::array<std::byte, N>& in, std::size_t at) {
  return static_cast<std::uint16_t>(std::to_integer<unsigned>(in[at]) |
                                    (std::to_integer<unsigned>(in[at + 1]) << 8));
}

template <std::size_t N>
std::uint32_t get_u32(const std::array<std::byte, N>& in, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v |= std::to_integer<std::uint32_t>(in[at + i]) << (8 * i);
  return v;
}

// The three items lie one after the other, each in its full width.
constexpr std::size_t kItem2Offset = 31;
constexpr std::size_t kItem3Offset = 72;

}  // namespace

std::array<std::byte, kHeaderRecordSize> encode(const HeaderRecord& record) {
  std::array<std::byte, kHeaderRecordSize> out{};
  put_u16(out, 0, record.card_number);
  put_u32(out, 2, record.date_stamp);
  put_u16(out, 6, record.review_count);
  out[8] = static_cast<std::byte>(record.level);
  out[9] = static_cast<std::byte>(record.marker);
  return out;
}

HeaderRecord decode_header(const std::array<std::byte, kHeaderRecordSize>& bytes) {
  HeaderRecord record;
  record.card_number = get_u16(bytes, 0);
  record.date_stamp = get_u32(bytes, 2);
  record.review_count = get_u16(bytes, 6);
  record.level = std::to_integer<std::uint8_t>(bytes[8]);
  record.marker = std::to_integer<std::uint8_t>(bytes[9]);
  return record;
}

std::array<std::byte, kTextRecordSize> encode(const TextRecord& record) {
  std::array<std::byte, kTextRecordSize> out{};
  std::memcpy(out.data(), record.item1.data(), record.item1.size());
  std::memcpy(out.data() + kItem2Offset, record.item2.data(), record.item2.size());
  std::memcpy(out.data() + kItem3Offset, record.item3.data(), record.item3.size());
  return out;
}

TextRecord decode_text(const std::array<std::byte, kTextRecordSize>& bytes) {
  TextRecord record;
  std::memcpy(record.item1.data(), bytes.data(), record.item1.size());
  std::memcpy(record.item2.data(), bytes.data() + kItem2Offset, record.item2.size());
  std::memcpy(record.item3.data(), bytes.data() + kItem3Offset, record.item3.size());
  return record;
}

}  // namespace vantro
