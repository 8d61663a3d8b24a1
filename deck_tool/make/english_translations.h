#pragma once
// The Japanese an English-Japanese dictionary gives an English word, sense by sense, from an
// entry of Debian's English-Japanese dictionary of Wiktionary's translations (dictd format).
//
// An entry is its headword line ("night //naɪt// <n>"), then for each sense a line of its
// translations, "1. 闇, 夜", and most often a line of English saying what the sense is; an entry
// of one sense has its translations on the second line, without a number.

#include <string>
#include <string_view>
#include <vector>

namespace vantro::deck {

// Each sense's translations in the entry's order, UTF-8, without the explanations in
// parentheses ("反対 (はんたい, hantai)" is 反対); a sense that names none is left out.
using TranslationSenses = std::vector<std::vector<std::string>>;
TranslationSenses translation_senses(std::string_view entry);

// The English headword the entry starts with, as written: the index has every headword in lower
// case, "Word" (the Word of God) beside "word".
std::string_view entry_headword(std::string_view entry);

// The part of speech its headword line ends in: "n", "v", "adj", "adv", "pn" (a proper noun),
// "pronoun" ...; empty where it gives none.
std::string_view entry_part_of_speech(std::string_view entry);

}  // namespace vantro::deck
