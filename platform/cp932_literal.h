#pragma once
// UTF-8 texts of the source converted to CP932 while they compile, through the same encodings
// utf8_to_cp932 uses at run time: a screen drawn at start-up converts nothing.
//
// Only for the few files that want it: the header of constants is the whole encoding table.

#include <cp932_constant_tables.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace vantro {

namespace cp932_literal_detail {

// The CP932 bytes of a code point above ASCII (one below 0x100, else lead << 8 | trail).
// A character without a CP932 form stops the compilation, as a bad UTF-8 sequence does.
consteval std::uint32_t encoding_of(char32_t code_point) {
  const std::uint32_t* first = std::begin(cp932_tables::kConstantEncodings);
  std::size_t count = std::size(cp932_tables::kConstantEncodings);
  while (count > 0) {
    const std::size_t half = count / 2;
    if ((first[half] >> 16) < code_point) {
      first += half + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  if (first == std::end(cp932_tables::kConstantEncodings) || (*first >> 16) != code_point) {
    throw std::logic_error("text has no CP932 form");
  }
  return *first & 0xFFFF;
}

// The code point at `at` of well-formed UTF-8 of at most three bytes (all CP932 holds); moves
// `at` past it.
consteval char32_t next_code_point(std::string_view utf8, std::size_t& at) {
  const auto byte = [&](std::size_t i) {
    if (i >= utf8.size()) throw std::logic_error("text ends inside a character");
    const auto b = static_cast<char32_t>(static_cast<unsigned char>(utf8[i]));
    if (i > at && (b & 0xC0) != 0x80) throw std::logic_error("text is not UTF-8");
    return b;
  };
  const char32_t lead = byte(at);
  char32_t code_point = 0;
  std::size_t length = 0;
  if (lead < 0x80) {
    code_point = lead;
    length = 1;
  } else if ((lead & 0xE0) == 0xC0) {
    code_point = ((lead & 0x1F) << 6) | (byte(at + 1) & 0x3F);
    length = 2;
  } else if ((lead & 0xF0) == 0xE0) {
    code_point = ((lead & 0x0F) << 12) | ((byte(at + 1) & 0x3F) << 6) | (byte(at + 2) & 0x3F);
    length = 3;
  } else {
    throw std::logic_error("text has a character CP932 cannot hold");
  }
  at += length;
  return code_point;
}

}  // namespace cp932_literal_detail

// A text's CP932 bytes, made at compile time; holds up to `kCapacity` bytes.
class Cp932Literal {
 public:
  static constexpr std::size_t kCapacity = 96;

  consteval explicit Cp932Literal(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
      const char32_t code_point = cp932_literal_detail::next_code_point(utf8, at);
      if (code_point < 0x80) {
        push(code_point);
        continue;
      }
      const std::uint32_t bytes = cp932_literal_detail::encoding_of(code_point);
      if (bytes >= 0x100) push(bytes >> 8);
      push(bytes & 0xFF);
    }
  }

  constexpr std::string_view view() const { return {bytes_.data(), size_}; }

 private:
  consteval void push(std::uint32_t byte) {
    if (size_ == kCapacity) throw std::logic_error("text too long for a literal");
    bytes_[size_++] = static_cast<char>(byte);
  }

  std::array<char, kCapacity> bytes_{};
  std::size_t size_ = 0;
};

}  // namespace vantro
