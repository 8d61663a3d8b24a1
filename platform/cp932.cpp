#include "platform/cp932.h"

#include <algorithm>
#include <cstdint>

#include "platform/cp932_tables.h"
#include "platform/iconv_converter.h"
#include "platform/utf8.h"

namespace vantro {
namespace {

using cp932_tables::kEntrySize;

std::string_view entry_text(const char* entry) {
  const auto length = static_cast<std::size_t>(static_cast<std::uint8_t>(entry[0]));
  return {entry + 1, length};
}

// Appends the CP932 form of a code point above ASCII; false when it has none.
bool append_encoding(std::string& out, char32_t code_point) {
  if (code_point <= 0xFFFF) {
    const std::uint32_t* first = cp932_tables::kEncodings;
    const std::uint32_t* last = first + cp932_tables::kEncodingCount;
    const std::uint32_t key = static_cast<std::uint32_t>(code_point) << 16;
    const std::uint32_t* found = std::lower_bound(first, last, key);
    if (found != last && (*found >> 16) == code_point) {
      const std::uint32_t bytes = *found & 0xFFFF;
      if (bytes >= 0x100) out += static_cast<char>(bytes >> 8);
      out += static_cast<char>(bytes & 0xFF);
      return true;
    }
  }
  return std::binary_search(cp932_tables::kDropped,
                            cp932_tables::kDropped + cp932_tables::kDroppedCount, code_point);
}

}  // namespace

std::optional<std::string> utf8_to_cp932(std::string_view utf8) {
  // No character grows: ASCII stays one byte (0x5C and 0x7E included), every other CP932 form
  // takes at most two where its UTF-8 takes two or more.
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const auto byte = static_cast<std::uint8_t>(utf8[at]);
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      ++at;
      continue;
    }
    std::size_t length = 0;
    const std::optional<char32_t> code_point = utf8_code_point(utf8.substr(at), length);
    if (!code_point || !append_encoding(out, *code_point)) return std::nullopt;
    at += length;
  }
  return out;
}

std::optional<std::string> cp932_char_to_utf8(std::string_view character) {
  const std::string_view utf8 = cp932_char_utf8_view(character);
  if (utf8.empty()) return std::nullopt;
  return std::string(utf8);
}

std::string_view cp932_char_utf8_view(std::string_view character) {
  if (character.size() == 1) {
    const auto byte = static_cast<std::uint8_t>(character[0]);
    return entry_text(cp932_tables::kSingleUtf8 + byte * kEntrySize);
  }
  if (character.size() != 2) return {};
  const int index = cp932_tables::lead_index(static_cast<std::uint8_t>(character[0]));
  const int trail = static_cast<std::uint8_t>(character[1]);
  if (index < 0 || trail < cp932_tables::kFirstTrail || trail > cp932_tables::kLastTrail) {
    return {};
  }
  const int entry = index * cp932_tables::kTrailCount + (trail - cp932_tables::kFirstTrail);
  return entry_text(cp932_tables::kPairUtf8 + static_cast<std::size_t>(entry) * kEntrySize);
}

std::optional<std::string> utf16_to_utf8(std::string_view utf16, bool little_endian) {
  IconvConverter converter("UTF-8", little_endian ? "UTF-16LE" : "UTF-16BE");
  return converter.convert(utf16);
}

}  // namespace vantro
