// Protocol buffer fields read without a schema, and messages that end early, run long or use
// what Anki's messages never do refused without reading past their bytes.

#include "deck_tool/anki/protobuf_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantro::deck {
namespace {

using Wire = ProtobufField::Wire;

// Each key is a varint holding the field number times 8 plus the wire type, so 255 with wire type
// 0 is 2040, which takes two bytes: f8 0f.
TEST(ProtobufReader, ReadsEachKindOfField) {
  // The length is given because the fixed-width fields hold zero bytes, at the first of which a
  // plain literal would end.
  const std::string message(
      "\x08\x03"                                      // 1: varint 3
      "\x12\x05hello"                                 // 2: bytes
      "\x18\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01"  // 3: the largest varint
      "\x25\x00\x00\x20\x40"                          // 4: fixed32 (2.5f)
      "\x29\x01\x00\x00\x00\x00\x00\x00\x00"          // 5: fixed64
      "\xf8\x0f\x07",                                 // 255: varint 7
      37);
  ProtobufReader reader(message);
  std::vector<std::string> seen;
  while (const auto field = reader.next()) {
    // For a bytes field the value is its length, 5 for "hello"; for the number kinds the bytes
    // stay empty. Fixed32 gives its raw little-endian bits, so 2.5f shows as 0x40200000,
    // 1075838976.
    seen.push_back(std::to_string(field->number) + ":" +
                   std::to_string(static_cast<int>(field->wire)) + ":" +
                   std::to_string(field->value) + ":" + std::string(field->bytes));
  }
  // next() gives nothing both at the end and at a fault; only malformed() tells them apart.
  EXPECT_FALSE(reader.malformed());
  EXPECT_EQ(seen, (std::vector<std::string>{"1:0:3:", "2:2:5:hello", "3:0:18446744073709551615:",
                                            "4:5:1075838976:", "5:1:1:", "255:0:7:"}));
}

TEST(ProtobufReader, AMalformedMessageEndsTheFieldsAndSaysSo) {
  // Lengths are explicit here too, for the zero bytes. The oversized length is 4294967295, with no
  // byte after it.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"varint cut short", std::string("\x08\x80", 2)},
      {"key cut short", std::string("\x80", 1)},
      {"varint of eleven bytes", std::string("\x08") + std::string(10, '\x80') + "\x01"},
      {"bytes past the end", std::string("\x12\x06hello", 7)},
      {"length larger than any message", std::string("\x12\xff\xff\xff\xff\x0f", 6)},
      {"fixed32 cut short", std::string("\x0d\x00\x00", 3)},
      {"fixed64 cut short", std::string("\x09\x00\x00\x00\x00", 5)},
      {"group", std::string("\x0b\x0c", 2)},
      {"wire type 7", std::string("\x0f\x00", 2)},
      {"field number 0", std::string("\x00\x01", 2)},
  };
  for (const auto& [name, bytes] : cases) {
    ProtobufReader reader(bytes);
    while (reader.next()) {
    }
    EXPECT_TRUE(reader.malformed()) << name;
    // Once malformed, the reader stays ended.
    EXPECT_FALSE(reader.next()) << name;
  }
  // No bytes at all is a valid message without fields.
  ProtobufReader empty("");
  EXPECT_FALSE(empty.next());
  EXPECT_FALSE(empty.malformed());
}

}  // namespace
}  // namespace vantro::deck
