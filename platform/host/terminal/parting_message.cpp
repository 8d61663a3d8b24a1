#include "platform/host/terminal/parting_message.h"

#include <cstdint>
#include <optional>

#include "platform/cp932.h"

namespace vantro {
namespace {

constexpr std::string_view kPlaceholder = "?";

bool is_lead(std::uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool is_trail(std::uint8_t byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

// C1 controls are U+0080..U+009F, C2 80..C2 9F in UTF-8.
bool is_c1(std::string_view utf8) {
  return utf8.size() == 2 && static_cast<std::uint8_t>(utf8[0]) == 0xC2 &&
         static_cast<std::uint8_t>(utf8[1]) < 0xA0;
}

}  // namespace

std::string parting_text(std::string_view cp932) {
  std::string text;
  std::size_t i = 0;
  while (i < cp932.size()) {
    const auto byte = static_cast<std::uint8_t>(cp932[i]);
    if (byte == '\n' || (byte >= 0x20 && byte < 0x7F)) {
      text += static_cast<char>(byte);
      ++i;
      continue;
    }
    if (byte < 0x20 || byte == 0x7F) {
      ++i;
      continue;
    }
    // A lead byte without its trail stands alone, so a line feed after it stays a line feed.
    const std::size_t length =
        is_lead(byte) && i + 1 < cp932.size() && is_trail(static_cast<std::uint8_t>(cp932[i + 1]))
            ? 2
            : 1;
    const std::optional<std::string> utf8 = cp932_char_to_utf8(cp932.substr(i, length));
    if (!utf8) {
      text += kPlaceholder;
    } else if (!is_c1(*utf8)) {
      text += *utf8;
    }
    i += length;
  }
  while (!text.empty() && text.back() == '\n') text.pop_back();
  if (text.empty()) return "";
  return text + "\n";
}

}  // namespace vantro
