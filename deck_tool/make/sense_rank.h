#pragma once
// Which Japanese word a learner's teacher would write for an English one, of the entries that
// have it as a gloss: the order of the matches, and the word each gives.

#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "deck_tool/make/edict_dictionary.h"
#include "deck_tool/make/translation_agreement.h"
#include "deck_tool/make/word_frequency.h"

namespace vantro::deck {

// The English word's part of speech, as the card's note shows it.
enum class WordClass {
  noun,
  verb,
  adjective,
  adverb,
  pronoun,
  conjunction,
  interjection,
  preposition,
  phrase,
  other,
};

// "（名）", "（動）" ...
std::string_view class_label(WordClass word_class);

// The ranking keys, the first that differs deciding; smaller is better.
struct RankKey {
  int tier = 0;            // 0 usable, 1 another part of speech than asked for, 2 no word to teach
  int unnamed = 0;         // minus the senses of the English-Japanese dictionary naming it
  bool affix = false;      // a prefix, a suffix or a counter only
  bool marked = false;     // colloquial, poetic and the like; honorific or
                           // humble unless the frequency data has it as an everyday word
  bool uncommon = false;   // the entry is not marked common
  bool loanword = false;   // written in katakana: a school gives the native word where there is one
  bool later = false;      // not the first gloss of the first sense
  bool field = false;      // a field's term: 単語 is (ling), and still the word for "word"
  bool explained = false;  // the gloss narrows the word in front: "(common) cold"
  bool noun_like = false;  // an adjective that is a noun with な or の: 温暖 after 暖かい
  std::size_t sense = 0;   // the matched sense's place among the entry's senses
  bool part = false;  // part of another match, read so: 答 of 答え, 寝 [ね] of 寝る [ねる]
  bool kana_only = false;
  bool bound =
      false;  // the sense is also a suffix or a prefix: 語, 史 are most often parts of words
  int fewer_compounds = 0;  // minus the headwords it is part of, read so: a basic word is in many
  std::size_t length = 0;   // of the headword, in characters
  bool qualified = false;   // the gloss explains itself in parentheses: "run (a business)"
  int rarity = 0;  // the word's cost in the frequency data, where there is one: lower is commoner
  std::size_t named_at = 0;  // where the English-Japanese dictionary first names it
  std::size_t line = 0;      // the dictionary's order
  auto operator<=>(const RankKey&) const = default;
};

// A match made into the word it gives a card.
struct RankedWord {
  RankKey key;
  WordClass word_class = WordClass::other;
  std::string_view written;  // EUC-JP: the headword, or its kana where usually written so
  std::string_view reading;  // EUC-JP kana
  std::string_view ending;   // UTF-8 to put after it: "する" for a noun used as a verb, "な" ...
  bool common_alone = false;    // the frequency data has it as a common word
  bool seldom_alone = false;    // the frequency data has it rarely or not at all
  bool true_adjective = false;  // an adjective as it is written: 暖かい, not 温暖な
};

// For a headword, each of its readings with the count of the dictionary's headwords it is part
// of, read so.
struct ReadingCount {
  std::string_view reading;
  int count = 0;
};
using CompoundCounts = std::unordered_map<std::string_view, std::vector<ReadingCount>>;

// The matches of `english` ranked, best first. With `wanted`, the part of speech the word list
// gives, senses of another come after those of it. With `named`, the word's translations in an
// English-Japanese dictionary (EUC-JP), a match they name in more senses comes first.
std::vector<RankedWord> rank_matches(const std::vector<GlossMatch>& matches,
                                     std::optional<WordClass> wanted, std::string_view english,
                                     const CompoundCounts& compounds = {},
                                     const WordCosts* costs = nullptr,
                                     const std::vector<TranslatedEntry>* named = nullptr);

// The counts for every headword the matches have, from the headwords of the whole dictionary.
CompoundCounts count_compounds(std::string_view dictionary, const GlossIndex& index);

}  // namespace vantro::deck
