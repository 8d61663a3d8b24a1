#pragma once
// Outside text in the tool's messages: a file name from the command line, a field of a table.

#include <string>
#include <string_view>

namespace vantro::deck {

// `text` with every control character (C0, DEL, C1), every bidirectional or invisible format
// character and every byte that is no UTF-8 escaped ("\x1B", "\x9B", "\u202E"), so that it can
// neither move, hide nor reorder what the terminal shows. Everything else is kept as it is.
std::string shown(std::string_view text);

// Outside text quoted in a message: "text".
inline std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The first 40 bytes of UTF-8 text, or fewer so as not to cut a character: a card named in a
// message by the beginning of its English.
inline std::string beginning(std::string text) {
  constexpr std::size_t kShown = 40;
  if (text.size() <= kShown) return text;
  std::size_t end = kShown;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

}  // namespace vantro::deck
