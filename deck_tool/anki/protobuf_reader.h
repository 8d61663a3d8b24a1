#pragma once
// The fields of a protocol buffer message read one by one, without its schema: what the few
// small messages of an Anki package need. Safe on any bytes: a message that runs past its end,
// a varint of more than ten bytes or a group makes next() fail, never read outside the bytes.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantro::deck {

struct ProtobufField {
  std::uint32_t number = 0;
  enum class Wire : std::uint8_t { varint = 0, fixed64 = 1, bytes = 2, fixed32 = 5 } wire{};
  std::uint64_t value = 0;  // the varint or fixed number
  std::string_view bytes;   // a length-delimited field's bytes, inside the message
};

class ProtobufReader {
 public:
  explicit ProtobufReader(std::string_view message) : rest_(message) {}

  // The next field, or nothing at the end of the message or at its first malformed byte;
  // malformed() tells which.
  std::optional<ProtobufField> next();
  bool malformed() const { return malformed_; }

 private:
  std::optional<std::uint64_t> varint();
  std::optional<std::uint64_t> fixed(std::size_t size);
  std::optional<ProtobufField> fail();

  std::string_view rest_;
  bool malformed_ = false;
};

}  // namespace vantro::deck
