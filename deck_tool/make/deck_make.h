#pragma once
// A deck made from English words and a dictionary: for each word the Japanese a teacher would
// write, its part of speech or reading, and the history file of the cards.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "deck_tool/make/edict_dictionary.h"
#include "deck_tool/make/sense_rank.h"
#include "deck_tool/make/translation_agreement.h"
#include "deck_tool/make/word_list.h"
#include "platform/iconv_converter.h"

namespace vantro::deck {

// The dictionary's EUC-JP as UTF-8.
class EucText {
 public:
  std::optional<std::string> utf8(std::string_view euc) { return converter_.convert(euc); }

 private:
  IconvConverter converter_{"UTF-8", "EUC-JP"};
};

// A card's items as UTF-8.
struct MadeCard {
  std::string note;
  std::string japanese;
  std::string english;
  int line = 0;  // of the word in its list
  friend bool operator==(const MadeCard&, const MadeCard&) = default;
};

// The keys a word is looked up by, in order: its own, then those of its plain forms; for a word
// of a text its plain forms first ("books" is "book" there, not the accounts).
std::vector<std::string> lookup_keys(const ListedWord& word);

// The card of a word: the Japanese of its best one to three matches, joined by "、" within the
// item's 40 bytes (a word that does not fit is left out, never cut); the note its part of
// speech, or with `reading` the kana of the first Japanese word. Nothing when no key of the
// word has a match that Shift-JIS can write. The frequency data and the English-Japanese
// dictionary's translations rank the matches where given.
struct RankingData {
  const CompoundCounts& compounds;
  const WordCosts* costs = nullptr;
  const Translations* translations = nullptr;
};
std::optional<MadeCard> make_card(const ListedWord& word, const GlossIndex& index,
                                  const RankingData& data, bool reading, EucText& euc);

// The history file of new cards; a card that no deck line can hold is left out and told of.
struct MadeDeck {
  std::string deck;
  int cards = 0;
  std::vector<std::pair<int, std::string>> refused;  // the word's line, and why
};
MadeDeck made_deck(const std::vector<MadeCard>& cards);

}  // namespace vantro::deck
