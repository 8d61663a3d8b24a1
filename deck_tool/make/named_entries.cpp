/*
 * Works in two passes. The first turns the translations round, from English word to headwords into
 * headword to English words, leaving out pairs the index already has. The second goes through the
 * dictionary text once and looks each line's headword up in that table; a line that is named is
 * parsed and searched for a longer gloss, and a hit is appended to the index under the English
 * word.
 */
#include "deck_tool/make/named_entries.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantro::deck {

namespace {

// For each headword the translations name, the English words naming it.
using Namers = std::unordered_map<std::string_view, std::vector<std::string_view>>;

// The result holds views, not copies, so the text behind them must stay in place while it is in
// use.
Namers namers_of(const Translations& translations, const GlossIndex& index) {
  Namers namers;
  for (const auto& [english, entries] : translations) {
    const auto found = index.find(english);
    const auto matched = [&](std::string_view headword) {
      return found != index.end() &&
             std::any_of(found->second.begin(), found->second.end(),
                         [&](const GlossMatch& m) { return m.entry.headword == headword; });
    };
    for (const TranslatedEntry& entry : entries) {
      for (const std::vector<std::string>& sense : entry.senses) {
        for (const std::string& word : sense) {
          const std::string_view headword = named_word(word);
          if (matched(headword)) continue;
          std::vector<std::string_view>& words = namers[headword];
          // A word may name one headword in several senses; listed twice, it would get the same
          // match twice.
          if (std::find(words.begin(), words.end(), english) == words.end()) {
            words.push_back(english);
          }
        }
      }
    }
  }
  return namers;
}

// The first gloss of the entry that is a longer phrase ending in `english`.
std::optional<GlossMatch> longer_gloss(const EdictEntry& entry, std::string_view english) {
  // The space in front makes the tail a whole word: "railway station" ends in " station", while
  // "substation" and "station" alone do not.
  const std::string tail = " " + std::string(english);
  for (std::size_t s = 0; s < entry.senses.size(); ++s) {
    for (std::size_t g = 0; g < entry.senses[s].glosses.size(); ++g) {
      bool verb_form = false;
      bool qualified = false;
      const std::string key = gloss_key(entry.senses[s].glosses[g], &verb_form, &qualified);
      if (key.ends_with(tail))
        return GlossMatch{entry, s, g, verb_form, qualified, true, false, true};
    }
  }
  return std::nullopt;
}

}  // namespace

void add_named_entries(std::string_view dictionary, const Translations& translations,
                       GlossIndex& index) {
  const Namers namers = namers_of(translations, index);
  if (namers.empty()) return;
  std::size_t number = 0;
  for (std::size_t at = 0; at < dictionary.size();) {
    std::size_t end = dictionary.find('\n', at);
    if (end == std::string_view::npos) end = dictionary.size();
    const std::string_view line = dictionary.substr(at, end - at);
    at = end + 1;
    // Counted before any line is skipped, so the number stays the line's place in the dictionary,
    // from 1.
    ++number;
    const auto found = namers.find(line.substr(0, line.find(' ')));
    if (found == namers.end()) continue;
    const std::optional<EdictEntry> entry = parse_edict_line(line, number);
    if (!entry) continue;
    for (const std::string_view english : found->second) {
      if (std::optional<GlossMatch> match = longer_gloss(*entry, english)) {
        // A word the index lacked gets its list here.
        index[std::string(english)].push_back(std::move(*match));
      }
    }
  }
}

}  // namespace vantro::deck
