// Reads arbitrary bytes as an English-Japanese dictionary in dictd's format (an index, the text
// of the entries, and that text as a gzip stream) and the translations of its headwords.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>

#include "deck_tool/make/dictd_dictionary.h"
#include "deck_tool/make/english_translations.h"
#include "deck_tool/make/translation_agreement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantro::deck;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The text comes after the first NUL, the index before it.
  const std::size_t split = bytes.find('\0');
  const std::string_view index = bytes.substr(0, split);
  const std::string_view text = split == std::string_view::npos ? "" : bytes.substr(split + 1);
  std::unordered_set<std::string> wanted;
  for (std::size_t at = 0; at < index.size();) {
    std::size_t end = index.find('\n', at);
    if (end == std::string_view::npos) end = index.size();
    std::string headword(index.substr(at, std::min(end, index.find('\t', at)) - at));
    for (char& c : headword) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    wanted.insert(std::move(headword));
    at = end + 1;
  }
  const DictdEntries entries = dictd_entries(index, text, wanted);
  for (const auto& [headword, texts] : entries) {
    // Every entry is a part of the text.
    for (const std::string_view entry : texts) {
      if (entry.data() < text.data() || entry.data() + entry.size() > text.data() + text.size()) {
        std::abort();
      }
    }
  }
  const Translations translations = translations_of(entries);
  for (const auto& [english, translated] : translations) {
    for (const TranslatedEntry& entry : translated) {
      for (const auto& sense : entry.senses) {
        if (sense.empty()) std::abort();
        for (const std::string& word : sense) {
          const Agreement agreement = agreement_of(translated, word, word, entry.part_of_speech);
          if (agreement.senses == 0) std::abort();  // a word of the entry names itself
        }
      }
    }
  }
  // The same bytes as a compressed text: within the limit, or nothing.
  const std::optional<std::string> inflated = inflate_gzip(text, 1 << 16);
  if (inflated && inflated->size() > (1 << 16)) std::abort();
  return 0;
}
