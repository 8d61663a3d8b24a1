#include "deck_tool/make/deck_make.h"

#include <algorithm>
#include <cstdint>

#include "card_format/history_line.h"
#include "deck_tool/make/plain_forms.h"
#include "deck_tool/make/sense_rank.h"
#include "deck_tool/model/deck_builder.h"
#include "deck_tool/model/item_text.h"
#include "platform/cp932.h"
#include "records/date_stamp.h"
#include "records/records.h"

namespace vantro::deck {

namespace {

constexpr std::string_view kJoiner = "、";  // two bytes in Shift-JIS
constexpr std::size_t kJoinerBytes = 2;
constexpr std::size_t kMostWords = 3;

// Whether a further match can stand beside the first: as plain, as common and as close a word,
// written as the first is, of the same part of speech, so that the card says one thing.
bool goes_with(const RankedWord& first, const RankedWord& other) {
  const RankKey& a = first.key;
  const RankKey& b = other.key;
  return b.tier == 0 && !b.affix && !b.marked && (a.uncommon || !b.uncommon) &&
         (a.later || !b.later) && (a.qualified || !b.qualified) && (a.kana_only || !b.kana_only) &&
         (a.part || !b.part) && other.word_class == first.word_class;
}

struct Japanese {
  std::string text;
  const RankedWord* first = nullptr;
  std::string first_text;
};

Japanese japanese_of(const std::vector<RankedWord>& ranked, EucText& euc) {
  Japanese out;
  std::vector<std::string> words;
  std::size_t bytes = 0;
  for (const RankedWord& word : ranked) {
    if (words.size() == kMostWords) break;
    if (out.first != nullptr && !goes_with(*out.first, word)) continue;
    std::optional<std::string> text = euc.utf8(word.written);
    if (!text) continue;
    *text += word.ending;
    const std::optional<std::string> sjis = utf8_to_cp932(*text);
    if (!sjis || sjis->empty()) continue;
    if (std::find(words.begin(), words.end(), *text) != words.end()) continue;
    const std::size_t more = sjis->size() + (words.empty() ? 0 : kJoinerBytes);
    if (bytes + more > kItem2Limit) continue;
    bytes += more;
    if (out.first == nullptr) {
      out.first = &word;
      out.first_text = *text;
    }
    words.push_back(std::move(*text));
  }
  for (const std::string& word : words) {
    if (!out.text.empty()) out.text += kJoiner;
    out.text += word;
  }
  return out;
}

std::string reading_of(const RankedWord& word, EucText& euc) {
  std::optional<std::string> reading = euc.utf8(word.reading);
  if (!reading) return {};
  *reading += word.ending;
  const std::optional<std::string> sjis = utf8_to_cp932(*reading);
  return sjis && sjis->size() <= kItem1Limit ? *reading : std::string();
}

// The Shift-JIS of an item; empty, with `why` told, where it cannot be one (once per card).
std::string item_of(std::string_view utf8, std::string_view name, std::size_t limit,
                    std::string& why) {
  ItemConversion item = utf8_to_item(utf8, false);
  if (!why.empty()) return {};
  if (!item.problems.empty()) {
    why = std::string(name) + " holds " + describe(item.problems.front()) +
          ", which a card cannot hold";
  } else if (item.bytes.size() > limit) {
    why = std::string(name) + " is " + std::to_string(item.bytes.size()) +
          " bytes in Shift-JIS, longer than its field of " + std::to_string(limit);
  }
  return why.empty() ? std::move(item.bytes) : std::string();
}

const std::vector<TranslatedEntry>* named_for(const RankingData& data, const std::string& key) {
  if (data.translations == nullptr) return nullptr;
  const auto found = data.translations->find(key);
  return found == data.translations->end() ? nullptr : &found->second;
}

// The adverbs an -ly word's adjectives make of themselves, best first, EUC-JP: 素早く, 速く ...
// of 素早い, 速い for "quickly", whose plain form is "quick".
std::vector<std::string> adverbs_of_adjectives(const std::vector<std::string>& keys,
                                               const GlossIndex& index, const RankingData& data) {
  constexpr std::string_view kI = "\xA4\xA4";   // い
  constexpr std::string_view kKu = "\xA4\xAF";  // く
  std::vector<std::string> adverbs;
  for (std::size_t k = 1; k < keys.size() && adverbs.empty(); ++k) {
    const auto found = index.find(keys[k]);
    if (found == index.end()) continue;
    for (const RankedWord& word :
         rank_matches(found->second, WordClass::adjective, keys[k], data.compounds, data.costs,
                      named_for(data, keys[k]))) {
      if (word.key.tier != 0) break;
      if (word.ending.empty() && word.written.ends_with(kI)) {
        adverbs.push_back(std::string(word.written.substr(0, word.written.size() - kI.size())) +
                          std::string(kKu));
      }
    }
  }
  return adverbs;
}

// Brings the first match that is one of `adverbs` to the front, where it is a plain, common word
// that the translations name no less than the first.
void put_first(std::vector<RankedWord>& ranked, const std::vector<std::string>& adverbs) {
  if (ranked.empty()) return;
  const int front_unnamed = ranked.front().key.unnamed;
  for (const std::string& adverb : adverbs) {
    const auto found = std::find_if(ranked.begin(), ranked.end(), [&](const RankedWord& r) {
      return r.written == adverb && r.key.tier == 0 && !r.key.affix && !r.key.marked &&
             !r.key.uncommon && r.key.unnamed <= front_unnamed;
    });
    if (found != ranked.end()) {
      std::rotate(ranked.begin(), found, found + 1);
      return;
    }
  }
}

// Common English adverbs without "-ly", which the dictionary glosses nouns with too: together
// is 一緒に, not 一緒. Sorted, for a binary search.
constexpr std::string_view kPlainAdverbs[] = {
    "abroad", "again",    "ago",      "almost",  "already",   "always",    "away",
    "ever",   "often",    "perhaps",  "seldom",  "sometimes", "soon",      "still",
    "today",  "together", "tomorrow", "tonight", "very",      "yesterday", "yet",
};

bool is_plain_adverb(std::string_view word) {
  return std::binary_search(std::begin(kPlainAdverbs), std::end(kPlainAdverbs), word);
}

// The part of speech the senses of `key` are ranked for: the list's, else the adverb's for an
// -ly word, else the verb's for the plain form of a past in -ed ("worked" is 働く, not 仕事).
std::optional<WordClass> class_for_key(std::string_view own, std::string_view key, bool adverb,
                                       std::optional<WordClass> wanted) {
  if (key == own && adverb) return WordClass::adverb;
  if (!wanted && key != own && own.ends_with("ed")) return WordClass::verb;
  return wanted;
}

// A best word no teacher would give first when another form of the English has a better one.
bool is_weak(const RankKey& key) { return key.tier > 0 || key.marked; }

}  // namespace

std::vector<std::string> lookup_keys(const ListedWord& word) {
  std::vector<std::string> keys{gloss_key(word.english)};
  if (keys.front().empty()) return {};
  for (std::string& form : plain_forms(keys.front())) keys.push_back(std::move(form));
  if (word.from_text) std::rotate(keys.begin(), keys.begin() + 1, keys.end());
  return keys;
}

std::optional<MadeCard> make_card(const ListedWord& word, const GlossIndex& index,
                                  const RankingData& data, bool reading, EucText& euc) {
  bool verb_form = false;
  const std::string own = gloss_key(word.english, &verb_form);
  std::optional<WordClass> wanted = word.word_class;
  if (!wanted && verb_form) wanted = WordClass::verb;
  // "quickly", "usually": the senses that are adverbs first, where the list says nothing; the
  // plain form of "heavily" is the adjective.
  const bool adverb = !wanted && ((own.size() > 4 && own.ends_with("ly")) || is_plain_adverb(own));
  const std::vector<std::string> keys = lookup_keys(word);
  // A school dictionary gives an -ly word the adverb its adjective makes, where there is one.
  const std::vector<std::string> derived =
      adverb ? adverbs_of_adjectives(keys, index, data) : std::vector<std::string>();
  std::optional<MadeCard> fallback;
  for (const std::string& key : keys) {
    const auto found = index.find(key);
    if (found == index.end()) continue;
    const std::optional<WordClass> wanted_here = class_for_key(own, key, adverb, wanted);
    std::vector<RankedWord> ranked = rank_matches(found->second, wanted_here, key, data.compounds,
                                                  data.costs, named_for(data, key));
    // The past's verb only where the verb is a common word: "rained" is 雨, not ばらつく.
    const bool past_verb = !wanted && wanted_here == WordClass::verb;
    if (past_verb && !ranked.empty() &&
        (ranked.front().key.tier > 0 || ranked.front().key.uncommon)) {
      ranked = rank_matches(found->second, wanted, key, data.compounds, data.costs,
                            named_for(data, key));
    }
    if (key == own) put_first(ranked, derived);
    const Japanese japanese = japanese_of(ranked, euc);
    if (japanese.first == nullptr) continue;
    MadeCard card;
    card.english = key == own ? word.english : key;
    card.japanese = japanese.text;
    card.note = reading ? reading_of(*japanese.first, euc)
                        : std::string(class_label(japanese.first->word_class));
    card.line = word.line;
    // "went" glosses only the honorific いらした: a plain form with an everyday word ("go",
    // 行く) teaches better than a form whose best word is honorific, slang or the like.
    if (!is_weak(japanese.first->key)) return card;
    if (!fallback) fallback = std::move(card);
  }
  return fallback;
}

MadeDeck made_deck(const std::vector<MadeCard>& cards) {
  MadeDeck made;
  for (const MadeCard& card : cards) {
    std::string why;
    const std::string english = item_of(card.english, "the English", kItem3Limit, why);
    const std::string japanese = item_of(card.japanese, "the Japanese", kItem2Limit, why);
    const std::string note = item_of(card.note, "the note", kItem1Limit, why);
    if (!why.empty()) {
      made.refused.emplace_back(card.line, std::move(why));
      continue;
    }
    HeaderRecord header;
    header.card_number = static_cast<std::uint16_t>(made.cards);
    header.marker = kNotMarked;
    header.review_count = 1;
    header.level = 1;
    header.date_stamp = kEarliestDateStamp;
    TextRecord text;
    std::copy(note.begin(), note.end(), text.item1.begin());
    std::copy(japanese.begin(), japanese.end(), text.item2.begin());
    std::copy(english.begin(), english.end(), text.item3.begin());
    const std::string line = format_history_line(header, text);
    if (!line_reads_back(line, header, text)) {
      made.refused.emplace_back(card.line, "the card's text holds bytes a deck line cannot keep");
      continue;
    }
    made.deck += line;
    ++made.cards;
  }
  return made;
}

}  // namespace vantro::deck
