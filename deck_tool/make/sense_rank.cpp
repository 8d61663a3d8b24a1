#include "deck_tool/make/sense_rank.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "deck_tool/make/edict_tags.h"
#include "deck_tool/make/translation_agreement.h"

namespace vantro::deck {

namespace {

struct ClassLabel {
  WordClass word_class;
  std::string_view label;
};

constexpr ClassLabel kLabels[] = {
    {WordClass::noun, "（名）"},         {WordClass::verb, "（動）"},
    {WordClass::adjective, "（形）"},    {WordClass::adverb, "（副）"},
    {WordClass::pronoun, "（代）"},      {WordClass::conjunction, "（接）"},
    {WordClass::interjection, "（間）"}, {WordClass::preposition, "（前）"},
    {WordClass::phrase, "（熟）"},       {WordClass::other, ""},
};

// The part of speech of the English-Japanese dictionary's entries that is the word's.
std::string_view part_of_speech_tag(WordClass word_class) {
  constexpr std::pair<WordClass, std::string_view> kTags[] = {
      {WordClass::noun, "n"},
      {WordClass::verb, "v"},
      {WordClass::adjective, "adj"},
      {WordClass::adverb, "adv"},
      {WordClass::pronoun, "pronoun"},
      {WordClass::conjunction, "conjunction"},
      {WordClass::interjection, "interjection"},
      {WordClass::preposition, "preposition"},
  };
  for (const auto& [of, tag] : kTags) {
    if (of == word_class) return tag;
  }
  return {};
}

// The kinds of tag a sense and its entry carry.
struct SenseKinds {
  std::array<bool, static_cast<std::size_t>(TagKind::neutral) + 1> has{};
  bool operator[](TagKind kind) const { return has[static_cast<std::size_t>(kind)]; }
};

SenseKinds kinds_of(const EdictEntry& entry, const EdictSense& sense) {
  SenseKinds kinds;
  for (const auto* tags : {&sense.tags, &entry.headword_tags}) {
    for (const std::string_view tag : *tags) {
      if (const TagKind* kind = find_tag(tag)) kinds.has[static_cast<std::size_t>(*kind)] = true;
    }
  }
  return kinds;
}

// English endings that make a word a noun, where a sense is both a noun and an adjective.
constexpr std::string_view kNounEndings[] = {"ness", "ity",  "tion", "sion", "ment", "ence",
                                             "ance", "ship", "dom",  "ism",  "hood"};

bool ends_as_noun(std::string_view english) {
  return std::any_of(std::begin(kNounEndings), std::end(kNounEndings),
                     [&](std::string_view ending) { return english.ends_with(ending); });
}

bool is_adjective(const SenseKinds& k) {
  return k[TagKind::adjective] || k[TagKind::na_adjective] || k[TagKind::no_adjective];
}
bool is_noun(const SenseKinds& k) { return k[TagKind::noun] || k[TagKind::suru_verb]; }

// The part of speech a matched sense gives its English word; `noun_word` where the word is a
// noun by what the other matches are.
WordClass class_of(const SenseKinds& k, bool verb_form, std::string_view english, bool noun_word) {
  if (verb_form || k[TagKind::verb]) return WordClass::verb;
  if ((k[TagKind::adjective] || k[TagKind::na_adjective]) &&
      !(is_noun(k) && (noun_word || ends_as_noun(english)))) {
    return WordClass::adjective;
  }
  if (k[TagKind::adverb] && (!is_noun(k) || english.ends_with("ly"))) return WordClass::adverb;
  if (is_noun(k)) return WordClass::noun;
  if (k[TagKind::no_adjective]) return WordClass::adjective;
  if (k[TagKind::adverb]) return WordClass::adverb;
  if (k[TagKind::pronoun]) return WordClass::pronoun;
  if (k[TagKind::conjunction]) return WordClass::conjunction;
  if (k[TagKind::interjection]) return WordClass::interjection;
  if (k[TagKind::particle]) return WordClass::preposition;
  if (k[TagKind::expression]) return WordClass::phrase;
  return WordClass::other;
}

// Whether the sense can be the English word as the part of speech the list gives.
bool admits(const SenseKinds& k, bool verb_form, WordClass wanted) {
  switch (wanted) {
    case WordClass::verb:
      return verb_form || k[TagKind::verb] || k[TagKind::suru_verb];
    case WordClass::noun:
      return !verb_form && (is_noun(k) || k[TagKind::pronoun]);
    case WordClass::adjective:
      return !verb_form && is_adjective(k);
    case WordClass::adverb:
      return !verb_form && k[TagKind::adverb];
    default:
      return !verb_form;
  }
}

bool affix_only(const SenseKinds& k) {
  return k[TagKind::affix] && !is_noun(k) && !k[TagKind::verb] && !is_adjective(k) &&
         !k[TagKind::adverb] && !k[TagKind::pronoun] && !k[TagKind::expression];
}

std::string_view ending_of(const SenseKinds& k, WordClass word_class) {
  if (word_class == WordClass::verb && k[TagKind::suru_verb] && !k[TagKind::verb]) return "する";
  if (word_class == WordClass::adjective && !k[TagKind::adjective]) {
    if (k[TagKind::na_adjective]) return "な";
    if (k[TagKind::no_adjective]) return "の";
  }
  return {};
}

// Characters of EUC-JP text: two bytes each, three for the supplementary kanji, one for ASCII.
std::size_t characters(std::string_view euc) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < euc.size(); ++count) {
    const auto lead = static_cast<unsigned char>(euc[i]);
    i += lead == 0x8F ? 3 : lead >= 0x80 ? 2 : 1;
  }
  return count;
}

// Whether EUC-JP text has katakana in it, as a loanword and its compounds (食パン) have.
bool has_katakana(std::string_view euc) {
  for (std::size_t i = 0; i + 1 < euc.size();) {
    const auto lead = static_cast<unsigned char>(euc[i]);
    if (lead == 0xA5) return true;
    i += lead == 0x8F ? 3 : lead >= 0x80 ? 2 : 1;
  }
  return false;
}

// The last kana of a verb's plain form and of its stem, which is also the verb's noun: 押す and
// 押し, 笑う and 笑い (EUC-JP, the second byte of the hiragana row).
struct StemEnding {
  unsigned char plain;
  unsigned char stem;
};
constexpr StemEnding kStemEndings[] = {
    {0xA6, 0xA4}, {0xAF, 0xAD}, {0xB0, 0xAE}, {0xB9, 0xB7}, {0xC4, 0xC1},
    {0xCC, 0xCB}, {0xD6, 0xD3}, {0xE0, 0xDF}, {0xEB, 0xEA},
};
constexpr unsigned char kRu = 0xEB;

// Whether `noun` is the verb's stem used as a noun: 押し of 押す, 助け of 助ける.
bool is_noun_of_verb(std::string_view noun, std::string_view verb) {
  if (verb.size() < 4 || static_cast<unsigned char>(verb[verb.size() - 2]) != 0xA4) return false;
  const std::string_view base = verb.substr(0, verb.size() - 2);
  const auto last = static_cast<unsigned char>(verb.back());
  if (last == kRu && noun == base) return true;
  if (noun.size() != verb.size() || !noun.starts_with(base)) return false;
  const auto stem = static_cast<unsigned char>(noun.back());
  return std::any_of(std::begin(kStemEndings), std::end(kStemEndings),
                     [&](StemEnding e) { return e.plain == last && e.stem == stem; });
}

// The e row of hiragana (EUC-JP second bytes), the last kana of an ichidan verb's noun: 助け.
bool is_e_row(unsigned char kana) {
  constexpr unsigned char kERow[] = {0xA8, 0xB1, 0xB2, 0xBB, 0xBC, 0xC6, 0xC7,
                                     0xCD, 0xD8, 0xD9, 0xDA, 0xE1, 0xEC};
  return std::find(std::begin(kERow), std::end(kERow), kana) != std::end(kERow);
}

// Whether EUC-JP text is kanji with one kana of the i or e row after them, as the noun of a verb
// is (救い of 救う, 手伝い of 手伝う, 助け of 助ける), whether or not the verb is among the
// matches.
bool looks_like_noun_of_verb(std::string_view euc) {
  if (euc.size() < 4 || static_cast<unsigned char>(euc[euc.size() - 2]) != 0xA4) return false;
  for (std::size_t i = 0; i + 2 < euc.size(); i += 2) {
    if (static_cast<unsigned char>(euc[i]) < 0xB0) return false;
  }
  return std::any_of(
             std::begin(kStemEndings), std::end(kStemEndings),
             [&](StemEnding e) { return e.stem == static_cast<unsigned char>(euc.back()); }) ||
         is_e_row(static_cast<unsigned char>(euc.back()));
}

// Whether EUC-JP text ends in hiragana, as a verb or an adjective does: a word that is whole, not
// a syllable of its compounds (会う of 出会う).
bool ends_in_kana(std::string_view euc) {
  return euc.size() >= 2 && static_cast<unsigned char>(euc[euc.size() - 2]) == 0xA4;
}

// Whether a sense of the entry is a suffix or a prefix: 易い [やすい] of 分かり易い.
bool has_affix_sense(const EdictEntry& entry) {
  return std::any_of(entry.senses.begin(), entry.senses.end(), [](const EdictSense& sense) {
    return std::any_of(sense.tags.begin(), sense.tags.end(), [](std::string_view tag) {
      const TagKind* kind = find_tag(tag);
      return kind != nullptr && *kind == TagKind::affix;
    });
  });
}

// Whether `whole` is `stem` with kana after it, as 答え is 答 and 寝る is 寝.
bool is_stem_of(std::string_view stem, std::string_view whole) {
  if (whole.size() <= stem.size() || !whole.starts_with(stem)) return false;
  for (std::size_t i = stem.size(); i < whole.size(); i += 2) {
    if (static_cast<unsigned char>(whole[i]) != 0xA4) return false;
  }
  return true;
}

// Whether `whole` is `word` with the polite prefix お, ご or 御 (EUC-JP), as お金 is 金.
bool is_polite_form_of(std::string_view word, std::string_view whole) {
  constexpr std::string_view kPrefixes[] = {"\xA4\xAA", "\xA4\xB4", "\xB8\xE6"};
  return whole.size() == word.size() + 2 && whole.ends_with(word) &&
         std::find(std::begin(kPrefixes), std::end(kPrefixes), whole.substr(0, 2)) !=
             std::end(kPrefixes);
}

std::string_view words_reading(const EdictEntry& entry) {
  return entry.reading.empty() ? entry.headword : entry.reading;
}

// Above every cost the data gives: a word it lacks is rarer than any it has.
constexpr int kNoCost = 1 << 20;
// At most this cost in the frequency data is a word of everyday text.
constexpr int kCommonCost = 6500;

// Whether the English is a noun by its plainest matches: one of the common words that have it as
// their first gloss, plainly, is only a noun, and none only an adjective ("peace": 和平 beside
// 平和, which is both), so that a sense that is both gives the noun.
bool is_noun_word(const std::vector<GlossMatch>& matches) {
  bool noun = false;
  for (const GlossMatch& match : matches) {
    if (!match.entry.common || match.sense != 0 || match.gloss != 0 || match.verb_form ||
        match.qualified || match.explained) {
      continue;
    }
    const SenseKinds k = kinds_of(match.entry, match.entry.senses[0]);
    if (k[TagKind::shunned] || k[TagKind::bad_form] || k[TagKind::affix]) continue;
    if (is_adjective(k) && !is_noun(k)) return false;
    noun = noun || (is_noun(k) && !is_adjective(k));
  }
  return noun;
}

RankedWord ranked(const GlossMatch& match, std::optional<WordClass> wanted,
                  std::string_view english, bool noun_word, const CompoundCounts& compounds,
                  const WordCosts* costs, const std::vector<TranslatedEntry>* named) {
  const EdictEntry& entry = match.entry;
  const SenseKinds k = kinds_of(entry, entry.senses[match.sense]);
  RankedWord word;
  word.word_class = class_of(k, match.verb_form, english, noun_word);
  if (wanted && admits(k, match.verb_form, *wanted)) word.word_class = *wanted;
  word.key.tier = k[TagKind::shunned] || k[TagKind::bad_form]      ? 2
                  : wanted && !admits(k, match.verb_form, *wanted) ? 1
                                                                   : 0;
  // An expression ("身につける") is no more a word on its own for a single English word.
  word.key.affix = affix_only(k) || (k[TagKind::expression] && !is_noun(k) &&
                                     english.find(' ') == std::string_view::npos);
  const std::optional<int> cost =
      costs != nullptr ? costs->cost(entry.headword, entry.reading) : std::nullopt;
  // 母 and 父 are humble, and the words a family says every day: the data tells them common.
  word.common_alone = cost && *cost <= kCommonCost;
  word.seldom_alone = costs != nullptr && !costs->empty() && !word.common_alone;
  word.key.marked = k[TagKind::marked] || (k[TagKind::polite] && !word.common_alone);
  word.key.uncommon = !entry.common;
  word.key.loanword = has_katakana(entry.headword);
  word.key.later = match.sense != 0 || match.gloss != 0;
  word.key.sense = match.sense;
  word.key.field = k[TagKind::field];
  // "to get dark" is a verb beside the adjective 暗い; "tired", a verb's participle, is the verb
  // 疲れる ("to get tired") that a school gives it as.
  word.key.explained = match.explained || (match.becoming && !english.ends_with("ed"));
  word.key.qualified = match.qualified;
  word.key.kana_only = entry.reading.empty() || k[TagKind::kana];
  word.key.bound = k[TagKind::affix];
  if (const auto found = compounds.find(entry.headword); found != compounds.end()) {
    for (const ReadingCount& reading : found->second) {
      if (reading.reading == entry.reading) word.key.fewer_compounds = -reading.count;
    }
  }
  if (costs != nullptr && !costs->empty()) word.key.rarity = cost.value_or(kNoCost);
  word.key.length = characters(entry.headword);
  word.key.line = entry.line;
  word.reading = entry.reading.empty() ? entry.headword : entry.reading;
  word.written = k[TagKind::kana] ? word.reading : entry.headword;
  if (named != nullptr) {
    const Agreement agreement =
        agreement_of(*named, entry.headword, word.written, part_of_speech_tag(word.word_class));
    // A gloss that narrows the word ("little girl") agrees with the translations, but less
    // than one that is the word: it counts as named once.
    word.key.unnamed = -(match.longer ? std::min(agreement.senses, 1) : agreement.senses);
    word.key.named_at = agreement.first;
  }
  word.ending = ending_of(k, word.word_class);
  word.key.noun_like = word.word_class == WordClass::adjective && !k[TagKind::adjective];
  word.true_adjective = word.word_class == WordClass::adjective && k[TagKind::adjective];
  return word;
}

// Whether a match is part of another as good, read so, and so most often its stem (答 of 答え) or
// a syllable of a compound (間 [かん] of 時間); not a kanji the frequency data has as a common
// word on its own (母 of 母親), nor the plain word of a polite one (金 of お金). A stem the data
// has seldom on its own is the other's stem whatever its part of speech: 寝 [ね] of 寝る [ねる].
bool is_part_of(const RankedWord& part_word, const EdictEntry& part, const RankedWord& whole_word,
                const EdictEntry& whole) {
  const RankKey& a = whole_word.key;
  const RankKey& b = part_word.key;
  const bool stem = is_stem_of(part.headword, whole.headword);
  return std::tie(a.tier, a.unnamed, a.affix, a.marked, a.uncommon, a.later) <=
             std::tie(b.tier, b.unnamed, b.affix, b.marked, b.uncommon, b.later) &&
         (whole_word.word_class == part_word.word_class || (stem && part_word.seldom_alone)) &&
         whole.headword.size() > part.headword.size() &&
         whole.headword.find(part.headword) != std::string_view::npos &&
         words_reading(whole).find(words_reading(part)) != std::string_view::npos &&
         (stem || !part_word.common_alone || b.length > 1) &&
         (stem || !ends_in_kana(part.headword) || has_affix_sense(part)) &&
         !is_polite_form_of(part.headword, whole.headword);
}

// A na- or no-adjective goes after a true adjective of the same standing (温暖な after 暖かい),
// not after the nouns: where no true adjective is as plain and as common, it stays where it is.
void keep_noun_like_only_beside_adjectives(std::vector<RankedWord>& words) {
  const auto standing = [](const RankKey& k) {
    return std::tie(k.tier, k.unnamed, k.affix, k.marked, k.uncommon, k.loanword, k.later);
  };
  for (RankedWord& word : words) {
    if (!word.key.noun_like) continue;
    word.key.noun_like = std::any_of(words.begin(), words.end(), [&](const RankedWord& other) {
      return other.true_adjective && standing(other.key) <= standing(word.key);
    });
  }
}

// A school dictionary gives "push", "laugh", "win" the verb 押す, 笑う, 勝つ first, not the noun
// of it: where the best is the noun of a verb that has the word as its first meaning, as common
// and as plain, the verb comes first.
void put_verb_before_its_noun(std::vector<RankedWord>& words) {
  if (words.empty() || words.front().word_class != WordClass::noun) return;
  const RankKey& noun = words.front().key;
  const auto verb = std::find_if(words.begin(), words.end(), [&](const RankedWord& w) {
    const RankKey& k = w.key;
    return w.word_class == WordClass::verb &&
           std::tie(k.tier, k.unnamed, k.affix, k.marked, k.uncommon, k.later) <=
               std::tie(noun.tier, noun.unnamed, noun.affix, noun.marked, noun.uncommon,
                        noun.later) &&
           (is_noun_of_verb(words.front().written, w.written) ||
            looks_like_noun_of_verb(words.front().written));
  });
  if (verb != words.end()) std::rotate(words.begin(), verb, verb + 1);
}

}  // namespace

std::string_view class_label(WordClass word_class) {
  for (const ClassLabel& l : kLabels) {
    if (l.word_class == word_class) return l.label;
  }
  return {};
}

std::vector<RankedWord> rank_matches(const std::vector<GlossMatch>& matches,
                                     std::optional<WordClass> wanted, std::string_view english,
                                     const CompoundCounts& compounds, const WordCosts* costs,
                                     const std::vector<TranslatedEntry>* named) {
  std::vector<RankedWord> words;
  words.reserve(matches.size());
  const bool noun_word = !wanted && is_noun_word(matches);
  for (const GlossMatch& match : matches) {
    words.push_back(ranked(match, wanted, english, noun_word, compounds, costs, named));
  }
  keep_noun_like_only_beside_adjectives(words);
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (std::size_t j = 0; j < words.size() && !words[i].key.part; ++j) {
      words[i].key.part = is_part_of(words[i], matches[i].entry, words[j], matches[j].entry);
    }
  }
  std::stable_sort(words.begin(), words.end(),
                   [](const RankedWord& a, const RankedWord& b) { return a.key < b.key; });
  if (!wanted) put_verb_before_its_noun(words);
  return words;
}

CompoundCounts count_compounds(std::string_view dictionary, const GlossIndex& index) {
  CompoundCounts counts;
  std::size_t longest = 0;
  for (const auto& [key, matches] : index) {
    for (const GlossMatch& match : matches) {
      std::vector<ReadingCount>& readings = counts[match.entry.headword];
      const auto same = [&](const ReadingCount& r) { return r.reading == match.entry.reading; };
      if (std::none_of(readings.begin(), readings.end(), same)) {
        readings.push_back({match.entry.reading, 0});
      }
      longest = std::max(longest, characters(match.entry.headword));
    }
  }
  // Every run of a headword's characters that is a headword asked about counts where the line's
  // reading holds that headword's reading: 間 [ま] in 間違い [まちがい], not in 時間 [じかん].
  std::vector<std::size_t> starts;
  std::string_view previous;
  for (std::size_t at = 0; at < dictionary.size();) {
    std::size_t end = dictionary.find('\n', at);
    if (end == std::string_view::npos) end = dictionary.size();
    const std::string_view line = dictionary.substr(at, end - at);
    at = end + 1;
    const std::size_t space = line.find(' ');
    const std::string_view headword = line.substr(0, space);
    std::string_view reading = headword;
    if (space != std::string_view::npos && line.substr(space + 1).starts_with('[')) {
      const std::size_t close = line.find(']', space);
      if (close != std::string_view::npos) reading = line.substr(space + 2, close - space - 2);
    }
    // One word of several parts of speech has a line for each.
    const std::string_view word = line.substr(0, line.find(" /"));
    if (word == previous) continue;
    previous = word;
    starts.clear();
    for (std::size_t i = 0; i < headword.size();) {
      starts.push_back(i);
      const auto lead = static_cast<unsigned char>(headword[i]);
      i += lead == 0x8F ? 3 : lead >= 0x80 ? 2 : 1;
    }
    starts.push_back(headword.size());
    for (std::size_t from = 0; from + 1 < starts.size(); ++from) {
      for (std::size_t to = from + 1; to < starts.size() && to - from <= longest; ++to) {
        const auto found = counts.find(headword.substr(starts[from], starts[to] - starts[from]));
        if (found == counts.end()) continue;
        for (ReadingCount& r : found->second) {
          const std::string_view part = r.reading.empty() ? found->first : r.reading;
          if (reading.find(part) != std::string_view::npos) ++r.count;
        }
      }
    }
  }
  return counts;
}

}  // namespace vantro::deck
