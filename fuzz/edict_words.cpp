// Reads arbitrary bytes as a dictionary in EDICT's format and as the words to look up in it
// (a list, and the words of a text), and makes the deck they give.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "card_format/history_line.h"
#include "deck_tool/make/deck_make.h"
#include "deck_tool/make/edict_dictionary.h"
#include "deck_tool/make/sense_rank.h"
#include "deck_tool/make/word_list.h"
#include "deck_tool/model/deck_builder.h"
#include "platform/cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantro::deck;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The words come after the first NUL, the dictionary before it.
  const std::size_t split = bytes.find('\0');
  const std::string_view dictionary = bytes.substr(0, split);
  const std::string_view words_text =
      split == std::string_view::npos ? bytes : bytes.substr(split + 1);

  std::vector<ListedWord> words = read_word_list(words_text);
  for (ListedWord& word : words_of_text(words_text)) words.push_back(std::move(word));
  std::unordered_set<std::string> keys;
  for (const ListedWord& word : words) {
    for (std::string& key : lookup_keys(word)) keys.insert(std::move(key));
  }
  (void)looks_like_edict(dictionary);
  const GlossIndex index = find_glosses(dictionary, keys);
  const CompoundCounts compounds = count_compounds(dictionary, index);
  EucText euc;
  std::vector<MadeCard> cards;
  for (const ListedWord& word : words) {
    for (const bool reading : {false, true}) {
      if (std::optional<MadeCard> card = make_card(word, index, {compounds}, reading, euc)) {
        // The Japanese is written whole within its field, or not at all.
        const std::optional<std::string> japanese = vantro::utf8_to_cp932(card->japanese);
        if (!japanese || japanese->empty() || japanese->size() > vantro::kItem2Limit) std::abort();
        if (cards.size() < 200) cards.push_back(std::move(*card));
      }
    }
  }
  const MadeDeck made = made_deck(cards);
  if (made.cards + made.refused.size() != cards.size()) std::abort();
  if (made.cards > 0 && deck_refusal(made.deck)) std::abort();
  return 0;
}
