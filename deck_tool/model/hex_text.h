#pragma once
// Bytes as pairs of hex digits, the form in which the tool keeps a card's own bytes in text
// that other programs store (a record of item bytes, a hidden field of a note).

#include <optional>
#include <string>
#include <string_view>

namespace vantro::deck {

enum class HexCase { lower, upper };

std::string hex_of(std::string_view bytes, HexCase letters);

// The bytes of hex digits in either case; nothing when the text is not pairs of them.
std::optional<std::string> bytes_of_hex(std::string_view hex);

}  // namespace vantro::deck
