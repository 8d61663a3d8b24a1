#include "console/file_name_text.h"

#include <cstdio>
#include <optional>

#include "platform/cp932.h"
#include "platform/utf8.h"

namespace vantro {

namespace {

void append_escape(std::string& out, const char* format, unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, format, value);
  out += buffer;
}

// C1 controls have no CP932 form, but some conversions would pass them on as bytes.
bool is_c1_control(char32_t cp) { return cp >= 0x80 && cp < 0xA0; }

}  // namespace

std::string file_name_text(std::string_view name) {
  std::string out;
  std::size_t at = 0;
  while (at < name.size()) {
    std::size_t length = 0;
    const std::optional<char32_t> cp = utf8_code_point(name.substr(at), length);
    if (!cp) {
      append_escape(out, "\\x%02X", static_cast<unsigned char>(name[at]));
      ++at;
      continue;
    }
    const std::string_view character = name.substr(at, length);
    at += length;
    if (*cp < 0x20 || *cp == 0x7F) {
      append_escape(out, "\\x%02X", static_cast<unsigned>(*cp));
      continue;
    }
    const std::optional<std::string> shown =
        is_c1_control(*cp) ? std::nullopt : utf8_to_cp932(character);
    if (shown) {
      out += *shown;
    } else {
      append_escape(out, *cp > 0xFFFF ? "\\U%08X" : "\\u%04X", static_cast<unsigned>(*cp));
    }
  }
  return out;
}

}  // namespace vantro
