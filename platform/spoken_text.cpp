#include "platform/spoken_text.h"

#include <array>
#include <cstdint>

#include "platform/sjis.h"

namespace vantro {
namespace {

// A separator: whatever the synthesiser should not read stands for a break between words.
constexpr char kBreak = ' ';

// Full-width forms of the kept characters (CP932 code, ASCII form).
struct WideForm {
  std::uint16_t code;
  char ascii;
};
constexpr std::array kWidePunctuation{
    WideForm{0x8143, ','},  WideForm{0x8144, '.'},  WideForm{0x8148, '?'},
    WideForm{0x8149, '!'},  WideForm{0x815D, '-'},  WideForm{0x817C, '-'},
    WideForm{0x8165, '\''}, WideForm{0x8166, '\''}, WideForm{0x818C, '\''},
};

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The ASCII form of one full-width character, or a break.
char ascii_of_wide(std::uint16_t code) {
  if (code >= 0x824F && code <= 0x8258) return static_cast<char>('0' + (code - 0x824F));
  if (code >= 0x8260 && code <= 0x8279) return static_cast<char>('A' + (code - 0x8260));
  if (code >= 0x8281 && code <= 0x829A) return static_cast<char>('a' + (code - 0x8281));
  for (const WideForm& form : kWidePunctuation) {
    if (form.code == code) return form.ascii;
  }
  return kBreak;
}

// The item as ASCII characters, one for each character of it, before the rules of context.
std::string ascii_forms(std::string_view cp932) {
  std::string forms;
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(cp932[i]);
    if (is_sjis_lead_byte(byte) && i + 1 < cp932.size()) {
      forms += ascii_of_wide(
          static_cast<std::uint16_t>(byte << 8 | static_cast<std::uint8_t>(cp932[i + 1])));
      ++i;
    } else if (byte < 0x80) {
      forms += static_cast<char>(byte);
    } else {
      forms += kBreak;  // half-width katakana, a lone lead byte
    }
  }
  return forms;
}

}  // namespace

std::string spoken_text(std::string_view cp932) {
  const std::string forms = ascii_forms(cp932);
  std::string text;
  bool has_letter = false;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    const char c = forms[i];
    const char before = i > 0 ? forms[i - 1] : kBreak;
    const char after = i + 1 < forms.size() ? forms[i + 1] : kBreak;
    char kept = kBreak;
    if (is_letter(c) || is_digit(c)) {
      kept = c;
      has_letter = has_letter || is_letter(c);
    } else if (c == '\'') {
      if (is_letter(before)) kept = c;
    } else if (c == '-') {
      if ((is_letter(before) || is_digit(before)) && (is_letter(after) || is_digit(after)))
        kept = c;
    } else if (c == '.' || c == ',' || c == '?' || c == '!') {
      kept = c;
    }
    if (kept == kBreak) {
      if (!text.empty() && text.back() != kBreak) text += kBreak;
    } else {
      text += kept;
    }
  }
  if (!has_letter) return "";
  while (!text.empty() && text.back() == kBreak) text.pop_back();
  return text;
}

}  // namespace vantro
