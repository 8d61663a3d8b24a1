#include "deck_tool/input_text.h"

#include "platform/cp932.h"
#include "platform/utf8.h"

namespace vantro::deck {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";
// A zip archive: an xlsx, an ods, an Anki package.
constexpr std::string_view kZipSignature = "PK\x03\x04";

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
    std::optional<std::string> utf8 = utf16_to_utf8(bytes.substr(2), little);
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
