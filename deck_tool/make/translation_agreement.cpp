/*
 * Prepares the translations an English-Japanese dictionary gives for English words, and measures
 * how strongly they name one Japanese word. translations_of converts the dictionary's UTF-8 text
 * to EUC-JP, and the later comparisons are of raw bytes, so the headword passed in must be EUC-JP
 * too. Both forms of agreement_of count through agreement_in; the one that takes entries adds up
 * its results entry by entry.
 */
#include "deck_tool/make/translation_agreement.h"

#include <algorithm>

#include "platform/iconv_converter.h"

namespace vantro::deck {

namespace {

constexpr std::string_view kNa = "\xA4\xCA";            // な
constexpr std::string_view kNi = "\xA4\xCB";            // に
constexpr std::string_view kSuru = "\xA4\xB9\xA4\xEB";  // する
// Far more translations than any sense has.
constexpr std::size_t kPlacesInSense = 1 << 10;

}  // namespace

// Cuts one ending at most, and leaves a translation that is nothing but an ending whole. The
// result is a view into the argument's text and must not outlive it.
std::string_view named_word(std::string_view translation) {
  for (const std::string_view ending : {kNa, kNi, kSuru}) {
    if (translation.size() > ending.size() && translation.ends_with(ending)) {
      return translation.substr(0, translation.size() - ending.size());
    }
  }
  return translation;
}

Translations translations_of(const DictdEntries& entries) {
  IconvConverter euc{"EUC-JP", "UTF-8"};
  Translations out;
  for (const auto& entry : entries) {
    const std::string& english = entry.first;
    const std::vector<std::string_view>& texts = entry.second;
    std::vector<TranslatedEntry>& translated = out[english];
    // A proper noun's entry is not the word's where the word has one in its own case.
    const bool own_case = std::any_of(texts.begin(), texts.end(), [&](std::string_view text) {
      return entry_headword(text) == english;
    });
    for (const std::string_view text : texts) {
      // With texts headed "Polish" and "polish" under the key "polish", only the second is kept;
      // with "Polish" alone, own_case is false and it stays.
      if (own_case && entry_headword(text) != english) continue;
      TranslatedEntry entry_of_word{std::string(entry_part_of_speech(text)), {}};
      TranslationSenses& senses = entry_of_word.senses;
      for (const std::vector<std::string>& sense : translation_senses(text)) {
        std::vector<std::string> converted;
        for (const std::string& word : sense) {
          // A word of characters EUC-JP has not can name no EDICT headword.
          if (std::optional<std::string> e = euc.convert(word)) converted.push_back(std::move(*e));
        }
        // A sense left without words is dropped, so it takes up no place when senses are numbered
        // later.
        if (!converted.empty()) senses.push_back(std::move(converted));
      }
      if (!senses.empty()) translated.push_back(std::move(entry_of_word));
    }
  }
  return out;
}

namespace {

// `endings_only`: only a translation with な, に or する after the word names it.
Agreement agreement_in(const TranslationSenses& senses, std::string_view headword,
                       std::string_view written, bool endings_only) {
  Agreement agreement;
  for (std::size_t s = 0; s < senses.size(); ++s) {
    for (std::size_t p = 0; p < senses[s].size(); ++p) {
      const std::string_view word = senses[s][p];
      const std::string_view named = named_word(word);
      const bool names = (!endings_only && (word == headword || word == written)) ||
                         (named.size() < word.size() && (named == headword || named == written));
      if (!names) continue;
      ++agreement.senses;
      // Sense comes before place: the fourth word of the third sense is 2 * 1024 + 3 = 2051.
      if (agreement.first == Agreement::kNotNamed) agreement.first = s * kPlacesInSense + p;
      break;
    }
  }
  return agreement;
}

}  // namespace

Agreement agreement_of(const TranslationSenses& senses, std::string_view headword,
                       std::string_view written) {
  return agreement_in(senses, headword, written, false);
}

Agreement agreement_of(const std::vector<TranslatedEntry>& entries, std::string_view headword,
                       std::string_view written, std::string_view part_of_speech) {
  // Where no entry has the part of speech asked for, none is restricted, and plain translations
  // count in all of them.
  const bool has_part = std::any_of(entries.begin(), entries.end(), [&](const TranslatedEntry& e) {
    return e.part_of_speech == part_of_speech;
  });
  Agreement agreement;
  std::size_t before = 0;  // the senses of the entries before, for the place
  for (const TranslatedEntry& entry : entries) {
    const bool endings_only = has_part && entry.part_of_speech != part_of_speech;
    const Agreement of_entry = agreement_in(entry.senses, headword, written, endings_only);
    agreement.senses += of_entry.senses;
    if (agreement.first == Agreement::kNotNamed && of_entry.first != Agreement::kNotNamed) {
      // Places run on across entries: after an entry of 3 senses, a first naming at 1 * 1024 + 2
      // becomes 4 * 1024 + 2 = 4098.
      agreement.first = before * kPlacesInSense + of_entry.first;
    }
    before += entry.senses.size();
  }
  return agreement;
}

}  // namespace vantro::deck
