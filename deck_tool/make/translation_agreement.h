#pragma once
// How far an English-Japanese dictionary agrees with a match of the Japanese-English one: an
// EDICT word that the translations of the English word name, in more senses, is the word a
// teacher writes (night: 夜, named in four senses, before 夜間).

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "deck_tool/make/dictd_dictionary.h"
#include "deck_tool/make/english_translations.h"

namespace vantro::deck {

// The translations of one entry of an English word, in EUC-JP as the Japanese-English
// dictionary is, with the entry's part of speech.
struct TranslatedEntry {
  std::string part_of_speech;  // "n", "v", "adj" ...
  TranslationSenses senses;
};

// The translations of each English word asked for, by its lookup key: every entry of the word
// (the noun's, the verb's).
using Translations = std::unordered_map<std::string, std::vector<TranslatedEntry>>;
Translations translations_of(const DictdEntries& entries);

// In how many senses the translations name a word, and where they first do (by sense, then
// place in it); a word they do not name is at the end.
struct Agreement {
  int senses = 0;
  std::size_t first = kNotNamed;
  static constexpr std::size_t kNotNamed = static_cast<std::size_t>(-1);
};

// Of a word written `headword`, or `written` where it is written in kana (EUC-JP). A translation
// with な, に or する after the word ("空腹な") names it. Where the word has entries of
// `part_of_speech`, those of another name it only so ("勉強する" in the verb's entry names the
// noun 勉強; "勝利" there does not).
Agreement agreement_of(const TranslationSenses& senses, std::string_view headword,
                       std::string_view written);
Agreement agreement_of(const std::vector<TranslatedEntry>& entries, std::string_view headword,
                       std::string_view written, std::string_view part_of_speech);

// A translation as the word it names: without な or する after it (EUC-JP).
std::string_view named_word(std::string_view translation);

}  // namespace vantro::deck
