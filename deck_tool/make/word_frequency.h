#pragma once
// How common a Japanese word is, from the word costs of a morphological analyser's dictionary:
// Debian's mecab-ipadic ships the sources of the IPA dictionary as CSV files (EUC-JP, one word
// form a line: surface, two context ids, cost, part of speech in four fields, conjugation type
// and form, base form, reading, pronunciation). A lower cost is a word the analyser was taught
// to expect more often, the one frequency signal a dictionary without counts can be given.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vantro::deck {

inline constexpr std::string_view kDefaultFrequencyData = "/usr/share/mecab/dic/ipadic";

// The files of that folder with the words of everyday text; those of names of people, places
// and bodies, numbers, symbols and particles are left out, as no card's word is one of them.
inline constexpr std::string_view kFrequencyFiles[] = {
    "Noun.csv",     "Noun.adjv.csv",    "Noun.adverbal.csv", "Noun.verbal.csv",
    "Noun.nai.csv", "Noun.demonst.csv", "Verb.csv",          "Adj.csv",
    "Adverb.csv",   "Adnominal.csv",    "Conjunction.csv",   "Interjection.csv",
};

// The costs of the words asked for, by headword and reading.
class WordCosts {
 public:
  // Takes the rows of one CSV file whose surface is in `wanted` and is the word's own form, not
  // a conjugated one ("知っ" of 知る); a row that is not one of the format is passed over.
  void add_csv(std::string_view csv, const std::unordered_set<std::string_view>& wanted);

  // The lowest cost of the word written so and read so (EUC-JP; the reading in hiragana or
  // katakana), nothing where the data has no such word.
  std::optional<int> cost(std::string_view headword, std::string_view reading) const;

  bool empty() const { return costs_.empty(); }

 private:
  struct Reading {
    std::string katakana;
    int cost = 0;
  };
  std::unordered_map<std::string, std::vector<Reading>> costs_;
};

// EUC-JP kana in katakana: the hiragana row of the code (0xA4) moved to the katakana row (0xA5).
std::string katakana_of(std::string_view euc);

}  // namespace vantro::deck
