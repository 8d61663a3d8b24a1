#include "deck_tool/model/normalized_text.h"

#include "platform/utf8.h"

namespace vantro::deck {

namespace {

struct Normalized {
  char32_t cp932_form;
  char32_t nfc_form;
};

// Every character CP932 decodes to whose NFC form differs, and that form.
constexpr Normalized kNormalized[] = {
    {0x212B, 0x00C5}, {0xF929, 0x6717}, {0xF9DC, 0x9686}, {0xFA10, 0x585A}, {0xFA12, 0x6674},
    {0xFA15, 0x51DE}, {0xFA16, 0x732A}, {0xFA17, 0x76CA}, {0xFA18, 0x793C}, {0xFA19, 0x795E},
    {0xFA1A, 0x7965}, {0xFA1B, 0x798F}, {0xFA1C, 0x9756}, {0xFA1D, 0x7CBE}, {0xFA1E, 0x7FBD},
    {0xFA20, 0x8612}, {0xFA22, 0x8AF8}, {0xFA25, 0x9038}, {0xFA26, 0x90FD}, {0xFA2A, 0x98EF},
    {0xFA2B, 0x98FC}, {0xFA2C, 0x9928}, {0xFA2D, 0x9DB4},
};

// The code point of the three-byte UTF-8 sequence at `at`, where there is one.
std::optional<char32_t> three_byte_code_point(std::string_view utf8, std::size_t at) {
  if (at + 3 > utf8.size()) return std::nullopt;
  const auto b0 = static_cast<unsigned char>(utf8[at]);
  const auto b1 = static_cast<unsigned char>(utf8[at + 1]);
  const auto b2 = static_cast<unsigned char>(utf8[at + 2]);
  if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return std::nullopt;
  return static_cast<char32_t>(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
}

}  // namespace

std::string nfc_of_cp932_text(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    // Every character of the table takes three bytes in UTF-8.
    if (const std::optional<char32_t> cp = three_byte_code_point(utf8, at)) {
      bool changed = false;
      for (const Normalized& n : kNormalized) {
        if (n.cp932_form == *cp) {
          append_utf8(out, n.nfc_form);
          changed = true;
          break;
        }
      }
      if (!changed) out += utf8.substr(at, 3);
      at += 3;
    } else {
      out += utf8[at++];
    }
  }
  return out;
}

std::optional<char32_t> before_nfc(char32_t cp) {
  for (const Normalized& n : kNormalized) {
    if (n.nfc_form == cp) return n.cp932_form;
  }
  return std::nullopt;
}

}  // namespace vantro::deck
