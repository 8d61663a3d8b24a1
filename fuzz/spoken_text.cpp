// Turns arbitrary bytes, as a card's English item, into the text a synthesiser is given: never
// anything but plain words, single spaces between them, and nothing without a letter.

#include "platform/spoken_text.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view item(reinterpret_cast<const char*>(data), size);
  const std::string text = vantro::spoken_text(item);
  if (text.empty()) return 0;
  if (text.front() == ' ' || text.back() == ' ' || text.find("  ") != std::string::npos) {
    std::abort();
  }
  bool letter = false;
  for (const char c : text) {
    letter = letter || is_letter(c);
    const bool digit = c >= '0' && c <= '9';
    if (!is_letter(c) && !digit && std::string_view(" '-.,?!").find(c) == std::string_view::npos) {
      std::abort();
    }
  }
  if (!letter || text.size() > item.size()) std::abort();
  return 0;
}
