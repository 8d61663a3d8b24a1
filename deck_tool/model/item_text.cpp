#include "deck_tool/model/item_text.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "deck_tool/model/normalized_text.h"
#include "platform/cp932.h"
#include "platform/utf8.h"

namespace vantro::deck {

namespace {

constexpr char32_t kEscapeBase = 0xF0000;
constexpr std::string_view kUnknownShown = "〓";
// The CP932 forms of "？" and "］".
constexpr std::string_view kQuestionMark = "\x81\x48";
constexpr std::string_view kFullWidthBracket = "\x81\x6E";

// CP932's own lead bytes; a lead with no byte after it is a character of one byte.
bool is_cp932_lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool is_cp932_trail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
// Single bytes CP932 leaves without a character.
bool is_undefined_single(unsigned char b) { return b == 0x80 || b == 0xA0 || b >= 0xFD; }

std::size_t character_length(std::string_view bytes, std::size_t at) {
  const auto b = static_cast<unsigned char>(bytes[at]);
  return (is_cp932_lead(b) && at + 1 < bytes.size()) ? 2 : 1;
}

// The code point of the UTF-8 sequence at `at` and its length; a byte that starts no
// well-formed sequence is returned alone, as nothing.
std::optional<char32_t> next_code_point(std::string_view s, std::size_t at, std::size_t& length) {
  return utf8_code_point(s.substr(at), length);
}

// The Unicode character of a CP932 character, when it has one that is no control character and
// converts back to CP932 (to the same bytes, or to its twin's).
std::optional<std::string> standard_utf8(std::string_view character) {
  std::optional<std::string> utf8 = cp932_char_to_utf8(character);
  if (!utf8 || utf8->empty()) return std::nullopt;
  const auto first = static_cast<unsigned char>((*utf8)[0]);
  if (utf8->size() == 1 && (first < 0x20 || first == 0x7F)) return std::nullopt;
  if (!utf8_to_cp932(*utf8)) return std::nullopt;
  return utf8;
}

// The CP932 form of a character that a program normalizing to NFC made of a CP932 one.
std::optional<std::string> cp932_before_nfc(char32_t cp) {
  const std::optional<char32_t> original = before_nfc(cp);
  if (!original) return std::nullopt;
  std::string utf8;
  append_utf8(utf8, *original);
  return utf8_to_cp932(utf8);
}

std::uint32_t code_of(std::string_view character) {
  std::uint32_t code = 0;
  for (const char c : character) code = code * 256 + static_cast<unsigned char>(c);
  return code;
}

// The bytes an escape stands for, if it is one export writes.
std::optional<std::string> escaped_bytes(char32_t cp) {
  if (cp < kEscapeBase || cp > kEscapeBase + 0xFFFF) return std::nullopt;
  const std::uint32_t code = cp - kEscapeBase;
  if (code <= 0xFF) return std::string(1, static_cast<char>(code));
  const auto lead = static_cast<unsigned char>(code >> 8);
  if (!is_cp932_lead(lead)) return std::nullopt;
  return std::string{static_cast<char>(lead), static_cast<char>(code & 0xFF)};
}

std::string hex_byte(unsigned char b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", b);
  return text;
}

class Converter {
 public:
  explicit Converter(bool replace) : replace_(replace) {}

  void keep(std::string_view bytes) { result_.bytes += bytes; }
  void problem(CellProblem::Kind kind, std::string character, std::string_view replacement) {
    result_.problems.push_back({kind, std::move(character)});
    if (replace_) result_.bytes += replacement;
  }
  // A control character; CR LF is one line break.
  void control(std::string_view utf8, char32_t cp, bool after_cr) {
    if (cp == '\n' && after_cr) return;
    const bool spacing = cp == '\t' || cp == '\n' || cp == '\r';
    problem(CellProblem::Kind::control, std::string(utf8), spacing ? " " : kQuestionMark);
  }
  ItemConversion take() { return std::move(result_); }

 private:
  bool replace_;
  ItemConversion result_;
};

}  // namespace

std::string item_to_utf8(std::string_view item) {
  std::string out;
  for (std::size_t at = 0; at < item.size();) {
    const std::string_view character = item.substr(at, character_length(item, at));
    at += character.size();
    if (const std::optional<std::string> utf8 = standard_utf8(character)) {
      out += *utf8;
    } else {
      append_utf8(out, kEscapeBase + code_of(character));
    }
  }
  return out;
}

namespace {

// Whether the text of one character converts back to its bytes, also in NFC.
bool converts_back(std::string_view character) {
  const std::string utf8 = item_to_utf8(character);
  const ItemConversion back = utf8_to_item(utf8, false);
  if (!back.problems.empty() || back.bytes != character) return false;
  // The text may come back in NFC, as a program that normalizes it stores it.
  const std::string nfc = nfc_of_cp932_text(utf8);
  return nfc == utf8 || utf8_to_item(nfc, false).bytes == character;
}

// converts_back, kept for each code (a byte, or lead * 256 + trail) once asked.
bool character_gives_bytes_back(std::string_view character) {
  enum class Known : std::uint8_t { not_yet, yes, no };
  static std::array<Known, 0x10000> known{};
  Known& answer = known[code_of(character)];
  if (answer == Known::not_yet) answer = converts_back(character) ? Known::yes : Known::no;
  return answer == Known::yes;
}

}  // namespace

bool text_gives_bytes_back(std::string_view item) {
  // Every character converts on its own (no CP932 character combines with its neighbours, and
  // the codes with no Unicode form go out as escapes), so the text comes back when each of its
  // characters does, and what each does is worked out once for the run.
  for (std::size_t at = 0; at < item.size();) {
    const std::string_view character = item.substr(at, character_length(item, at));
    at += character.size();
    if (!character_gives_bytes_back(character)) return false;
  }
  return true;
}

std::string item_to_display(std::string_view item) {
  std::string out;
  for (std::size_t at = 0; at < item.size();) {
    const std::string_view character = item.substr(at, character_length(item, at));
    at += character.size();
    const std::optional<std::string> utf8 = cp932_char_to_utf8(character);
    const bool shown =
        utf8 && !utf8->empty() && static_cast<unsigned char>((*utf8)[0]) >= 0x20 && *utf8 != "\x7F";
    out += shown ? *utf8 : std::string(kUnknownShown);
  }
  return out;
}

ItemConversion utf8_to_item(std::string_view utf8, bool replace) {
  using Kind = CellProblem::Kind;
  Converter converter(replace);
  bool after_cr = false;
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t length = 1;
    const std::optional<char32_t> cp = next_code_point(utf8, at, length);
    const std::string_view character = utf8.substr(at, length);
    at += length;
    if (!cp) {
      converter.problem(Kind::no_cp932_form, hex_byte(static_cast<unsigned char>(character[0])),
                        kQuestionMark);
    } else if (*cp < 0x20) {
      converter.control(character, *cp, after_cr);
    } else if (*cp == ']') {
      converter.problem(Kind::bracket, "]", kFullWidthBracket);
    } else if (const std::optional<std::string> bytes = escaped_bytes(*cp)) {
      converter.keep(*bytes);
    } else if (const std::optional<std::string> cp932 = utf8_to_cp932(character)) {
      converter.keep(*cp932);
    } else if (const std::optional<std::string> unnormalized = cp932_before_nfc(*cp)) {
      converter.keep(*unnormalized);
    } else {
      converter.problem(Kind::no_cp932_form, std::string(character), kQuestionMark);
    }
    after_cr = cp == U'\r';
  }
  return converter.take();
}

ItemConversion sjis_to_item(std::string_view sjis, bool replace) {
  using Kind = CellProblem::Kind;
  Converter converter(replace);
  bool after_cr = false;
  for (std::size_t at = 0; at < sjis.size();) {
    const auto b = static_cast<unsigned char>(sjis[at]);
    const std::string_view one = sjis.substr(at, 1);
    if (is_cp932_lead(b)) {
      if (at + 1 < sjis.size() && is_cp932_trail(static_cast<unsigned char>(sjis[at + 1]))) {
        converter.keep(sjis.substr(at, 2));
        at += 2;
      } else {
        converter.problem(Kind::not_shift_jis, hex_byte(b), kQuestionMark);
        ++at;
      }
      after_cr = false;
      continue;
    }
    if (b < 0x20) {
      converter.control(one, b, after_cr);
    } else if (b == ']') {
      converter.problem(Kind::bracket, "]", kFullWidthBracket);
    } else if (is_undefined_single(b)) {
      converter.problem(Kind::not_shift_jis, hex_byte(b), kQuestionMark);
    } else {
      converter.keep(one);
    }
    after_cr = b == '\r';
    ++at;
  }
  return converter.take();
}

std::string describe(const CellProblem& problem) {
  switch (problem.kind) {
    case CellProblem::Kind::no_cp932_form: {
      if (problem.character.starts_with("0x")) return "byte " + problem.character;
      std::size_t length = 0;
      const std::optional<char32_t> cp = next_code_point(problem.character, 0, length);
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp.value_or(0)));
      return "\"" + problem.character + "\" (" + code + ")";
    }
    case CellProblem::Kind::not_shift_jis:
      return "byte " + problem.character;
    case CellProblem::Kind::control:
      if (problem.character == "\t") return "a tab";
      if (problem.character == "\n" || problem.character == "\r") return "a line break";
      return "control character " + hex_byte(static_cast<unsigned char>(
                                        problem.character.empty() ? 0 : problem.character[0]));
    case CellProblem::Kind::bracket:
      return "\"]\"";
  }
  return {};
}

}  // namespace vantro::deck
