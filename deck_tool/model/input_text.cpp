#include "deck_tool/model/input_text.h"

#include <algorithm>
#include <string>

#include "platform/cp932.h"
#include "platform/utf8.h"

namespace vantro::deck {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";
// A zip archive: an xlsx, an ods, an Anki package.
constexpr std::string_view kZipSignature = "PK\x03\x04";

// Whether `bytes` look like UTF-16 without a byte order mark, and of which order: text never
// holds NUL, and UTF-16 of Latin text holds one in every other byte.
std::optional<bool> utf16_without_mark(std::string_view bytes) {
  const std::size_t pairs = std::min<std::size_t>(bytes.size(), 4096) / 2;
  if (pairs < 2) return std::nullopt;
  std::size_t even = 0;
  std::size_t odd = 0;
  for (std::size_t i = 0; i < pairs; ++i) {
    even += bytes[2 * i] == '\0' ? 1 : 0;
    odd += bytes[2 * i + 1] == '\0' ? 1 : 0;
  }
  const auto most = [&](std::size_t zeros) { return zeros * 5 >= pairs * 2; };  // 40 %
  if (most(odd) && even == 0) return true;
  if (most(even) && odd == 0) return false;
  return std::nullopt;
}

// For a file that is not UTF-8 throughout: the first line that is UTF-8 with characters beyond
// ASCII and the first that is no UTF-8, when there are both.
std::optional<std::string> mixed_encodings(std::string_view bytes) {
  int line = 0;
  int utf8_line = 0;
  int other_line = 0;
  for (std::size_t at = 0; at < bytes.size() && (utf8_line == 0 || other_line == 0);) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view text = bytes.substr(at, end - at);
    ++line;
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
      int& first = is_utf8_text(text) ? utf8_line : other_line;
      if (first == 0) first = line;
    }
    at = end + 1;
  }
  if (utf8_line == 0 || other_line == 0) return std::nullopt;
  return "mixes UTF-8 (line " + std::to_string(utf8_line) + ") with text that is no UTF-8 (line " +
         std::to_string(other_line) +
         "), so it is read as Shift-JIS: save it in one encoding, UTF-8 best";
}

}  // namespace

InputText input_text(std::string_view bytes) {
  InputText input;
  if (bytes.starts_with(kZipSignature)) {
    input.error = refusal(
        0,
        "is a zip archive (a spreadsheet file such as xlsx, or a package): save the sheet as "
        "CSV or TSV and import that");
    return input;
  }
  const bool little = bytes.starts_with(kUtf16LittleMark);
  if (little || bytes.starts_with(kUtf16BigMark)) {
    std::optional<std::string> utf8 = utf16_to_utf8(bytes.substr(2), little);
    if (!utf8) {
      input.error = refusal(0, "starts as UTF-16 but is not UTF-16 throughout");
      return input;
    }
    input.text = std::move(*utf8);
    input.utf8 = true;
    return input;
  }
  if (bytes.starts_with(kUtf8Mark)) {
    input.text = std::string(bytes.substr(kUtf8Mark.size()));
    input.utf8 = true;
    return input;
  }
  if (const std::optional<bool> unmarked = utf16_without_mark(bytes)) {
    input.error = refusal(0, std::string("is UTF-16 (") + (*unmarked ? "little" : "big") +
                                 "-endian) without a byte order mark: save it as UTF-8, or as "
                                 "UTF-16 with its mark");
    return input;
  }
  input.text = std::string(bytes);
  input.utf8 = is_utf8_text(bytes);
  if (!input.utf8) input.mixed = mixed_encodings(bytes);
  return input;
}

}  // namespace vantro::deck
