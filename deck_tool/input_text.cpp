#include "deck_tool/input_text.h"

#include <iconv.h>

#include "platform/utf8.h"

namespace vantro::deck {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";
// A zip archive: an xlsx, an ods, an Anki package.
constexpr std::string_view kZipSignature = "PK\x03\x04";

// UTF-16 of the given order, after its byte order mark, as UTF-8; nothing when it is not
// whole UTF-16.
std::optional<std::string> utf16_to_utf8(std::string_view bytes, const char* order) {
  const iconv_t converter = iconv_open("UTF-8", order);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // A UTF-16 unit of two bytes takes at most three in UTF-8, a pair of four bytes four.
  std::string out(bytes.size() / 2 * 3 + 4, '\0');
  char* in_ptr = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char* out_ptr = out.data();
  std::size_t out_left = out.size();
  const std::size_t done = iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(converter);
  if (done == static_cast<std::size_t>(-1) || in_left != 0) return std::nullopt;
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace

InputText input_text(std::string_view bytes) {
  InputText input;
  if (bytes.starts_with(kZipSignature)) {
    input.error =
        "is a zip archive (a spreadsheet file such as xlsx, or a package): save the sheet as "
        "CSV or TSV and import that";
    return input;
  }
  const bool little = bytes.starts_with(kUtf16LittleMark);
  if (little || bytes.starts_with(kUtf16BigMark)) {
    std::optional<std::string> utf8 =
        utf16_to_utf8(bytes.substr(2), little ? "UTF-16LE" : "UTF-16BE");
    if (!utf8) {
      input.error = "starts as UTF-16 but is not UTF-16 throughout";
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
  input.text = std::string(bytes);
  input.utf8 = is_utf8_text(bytes);
  return input;
}

}  // namespace vantro::deck
