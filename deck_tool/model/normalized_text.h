#pragma once
// The few CP932 characters that Unicode normalization changes.
//
// Programs that normalize text to NFC (Anki does, for every field it stores) turn the Angstrom
// sign and 22 IBM kanji that Unicode holds as compatibility ideographs into other characters:
// Å, and the unified kanji they stand for. Three of those have no CP932 code of their own.

#include <optional>
#include <string>
#include <string_view>

namespace vantro::deck {

// The UTF-8 text with each of those characters in its NFC form; nothing else changes.
std::string nfc_of_cp932_text(std::string_view utf8);

// The CP932 character whose NFC form `cp` is, where there is one.
std::optional<char32_t> before_nfc(char32_t cp);

}  // namespace vantro::deck
