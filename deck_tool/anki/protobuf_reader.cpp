/*
 * Cuts a protobuf message into fields, one for each call of next(): a varint key gives the field
 * number and the wire type, and the type decides how the value is read. varint() and fixed() work
 * on the shared rest_, the bytes still unread, and take from its front only when they succeed. A
 * malformed field ends in fail(), which empties rest_ and sets malformed_, so that later calls
 * return nothing too.
 */
#include "deck_tool/anki/protobuf_reader.h"

namespace vantro::deck {

namespace {

constexpr std::size_t kLongestVarint = 10;
constexpr std::uint64_t kLargestFieldNumber = (std::uint64_t{1} << 29) - 1;

}  // namespace

// Seven bits a byte, lowest group first, up to a byte whose top bit is clear: AC 02 gives 0x2C +
// (2 << 7) = 300.
std::optional<std::uint64_t> ProtobufReader::varint() {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < kLongestVarint && i < rest_.size(); ++i) {
    const auto byte = static_cast<unsigned char>(rest_[i]);
    value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
    if ((byte & 0x80) == 0) {
      rest_.remove_prefix(i + 1);
      return value;
    }
  }
  return std::nullopt;
}

std::optional<std::uint64_t> ProtobufReader::fixed(std::size_t size) {
  if (rest_.size() < size) return std::nullopt;
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) {
    value |= static_cast<std::uint64_t>(static_cast<unsigned char>(rest_[i])) << (8 * i);
  }
  rest_.remove_prefix(size);
  return value;
}

std::optional<ProtobufField> ProtobufReader::fail() {
  malformed_ = true;
  rest_ = {};
  return std::nullopt;
}

std::optional<ProtobufField> ProtobufReader::next() {
  if (rest_.empty() || malformed_) return std::nullopt;
  const std::optional<std::uint64_t> key = varint();
  // The low three bits are the wire type, the rest the number: key 0x12 is field 2 of type 2.
  if (!key || (*key >> 3) == 0 || (*key >> 3) > kLargestFieldNumber) return fail();
  ProtobufField field;
  field.number = static_cast<std::uint32_t>(*key >> 3);
  std::optional<std::uint64_t> value;
  switch (*key & 7) {
    case 0:
      field.wire = ProtobufField::Wire::varint;
      value = varint();
      break;
    case 1:
      field.wire = ProtobufField::Wire::fixed64;
      value = fixed(8);
      break;
    case 2:
      field.wire = ProtobufField::Wire::bytes;
      value = varint();
      // Compared in 64 bits before the cast, so a huge length cannot be cut to a small one.
      if (value && *value <= rest_.size()) {
        field.bytes = rest_.substr(0, static_cast<std::size_t>(*value));
        rest_.remove_prefix(field.bytes.size());
      } else {
        value.reset();
      }
      break;
    case 5:
      field.wire = ProtobufField::Wire::fixed32;
      value = fixed(4);
      break;
    default:  // groups, long out of use, and wire types that do not exist
      return fail();
  }
  if (!value) return fail();
  field.value = *value;
  return field;
}

}  // namespace vantro::deck
