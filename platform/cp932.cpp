#include "platform/cp932.h"

#include <iconv.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantro {
namespace {

// iconv_open and iconv report failure as (iconv_t)-1 and (size_t)-1.
// NOLINTNEXTLINE(performance-no-int-to-ptr): the library defines its failure value so.
iconv_t no_converter() { return reinterpret_cast<iconv_t>(-1); }
constexpr std::size_t kConversionFailed = static_cast<std::size_t>(-1);

// An iconv converter that lives as long as its owner; an unusable one converts nothing.
class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (handle_ != no_converter()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // The whole of `in` converted, or nothing when any part of it does not convert.
  std::optional<std::string> convert(std::string_view in, std::size_t out_capacity) {
    if (handle_ == no_converter()) return std::nullopt;
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    std::string out(out_capacity, '\0');
    char* in_ptr = const_cast<char*>(in.data());
    std::size_t in_left = in.size();
    char* out_ptr = out.data();
    std::size_t out_left = out.size();
    if (iconv(handle_, &in_ptr, &in_left, &out_ptr, &out_left) == kConversionFailed) {
      return std::nullopt;
    }
    // A conversion that ends mid-character must also be refused, so flush the state.
    if (iconv(handle_, nullptr, nullptr, &out_ptr, &out_left) == kConversionFailed) {
      return std::nullopt;
    }
    if (in_left != 0) return std::nullopt;
    out.resize(out.size() - out_left);
    return out;
  }

 private:
  iconv_t handle_;
};

// UTF-8 of one decoded CP932 character; every CP932 character lies in the BMP.
struct Decoded {
  std::uint8_t length = 0;  // 0: does not decode
  std::array<char, 3> bytes{};
};

constexpr int kFirstTrail = 0x40;
constexpr int kLastTrail = 0xFC;
constexpr int kTrailCount = kLastTrail - kFirstTrail + 1;
constexpr int kLeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);

// Index of a CP932 lead byte (0x81-0x9F, 0xE0-0xFC) among the leads, or -1.
constexpr int lead_index(std::uint8_t lead) {
  if (lead >= 0x81 && lead <= 0x9F) return lead - 0x81;
  if (lead >= 0xE0 && lead <= 0xFC) return (0x9F - 0x81 + 1) + (lead - 0xE0);
  return -1;
}

bool is_private_use(std::string_view utf8) {
  // U+E000..U+F8FF is EE 80 80 .. EF A3 BF in UTF-8.
  if (utf8.size() != 3) return false;
  const auto b0 = static_cast<std::uint8_t>(utf8[0]);
  const auto b1 = static_cast<std::uint8_t>(utf8[1]);
  return b0 == 0xEE || (b0 == 0xEF && b1 <= 0xA3);
}

Decoded decode_with(Converter& converter, std::string_view character) {
  Decoded decoded;
  const std::optional<std::string> utf8 = converter.convert(character, 8);
  if (!utf8 || utf8->empty() || utf8->size() > decoded.bytes.size() || is_private_use(*utf8)) {
    return decoded;
  }
  decoded.length = static_cast<std::uint8_t>(utf8->size());
  for (std::size_t i = 0; i < utf8->size(); ++i) decoded.bytes[i] = (*utf8)[i];
  return decoded;
}

// Every CP932 character decoded once, so a renderer can ask per cell at table speed.
struct DecodeTable {
  std::array<Decoded, 256> single{};
  std::vector<Decoded> pairs = std::vector<Decoded>(std::size_t{kLeadCount} * kTrailCount);

  DecodeTable() {
    Converter converter("UTF-8", "CP932");
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      if (lead_index(static_cast<std::uint8_t>(b)) < 0) {
        single[b] = decode_with(converter, std::string_view(&byte, 1));
      }
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      const int index = lead_index(static_cast<std::uint8_t>(lead));
      if (index < 0) continue;
      for (int trail = kFirstTrail; trail <= kLastTrail; ++trail) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        pairs[index * kTrailCount + (trail - kFirstTrail)] =
            decode_with(converter, std::string_view(pair, 2));
      }
    }
  }
};

const DecodeTable& decode_table() {
  static const DecodeTable table;
  return table;
}

std::optional<std::string> to_string(const Decoded& decoded) {
  if (decoded.length == 0) return std::nullopt;
  return std::string(decoded.bytes.data(), decoded.length);
}

bool is_ascii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<std::uint8_t>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> utf8_to_cp932(std::string_view utf8) {
  // CP932 keeps ASCII as it is (0x5C and 0x7E included), so most texts need no converter.
  if (is_ascii(utf8)) return std::string(utf8);
  thread_local Converter converter("CP932", "UTF-8");
  // No character grows: ASCII stays one byte, every other CP932 form takes at most two.
  return converter.convert(utf8, utf8.size() + 4);
}

std::optional<std::string> cp932_char_to_utf8(std::string_view character) {
  const DecodeTable& table = decode_table();
  if (character.size() == 1) {
    return to_string(table.single[static_cast<std::uint8_t>(character[0])]);
  }
  if (character.size() != 2) return std::nullopt;
  const int index = lead_index(static_cast<std::uint8_t>(character[0]));
  const int trail = static_cast<std::uint8_t>(character[1]);
  if (index < 0 || trail < kFirstTrail || trail > kLastTrail) return std::nullopt;
  return to_string(table.pairs[index * kTrailCount + (trail - kFirstTrail)]);
}

std::optional<std::string> utf16_to_utf8(std::string_view utf16, bool little_endian) {
  Converter converter("UTF-8", little_endian ? "UTF-16LE" : "UTF-16BE");
  // A unit of two bytes takes at most three in UTF-8, a pair of four bytes four.
  return converter.convert(utf16, utf16.size() / 2 * 3 + 4);
}

}  // namespace vantro
