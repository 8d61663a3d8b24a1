#include "deck_tool/command/make_command.h"

#include <unordered_set>

#include "deck_tool/make/deck_make.h"
#include "deck_tool/make/dictd_dictionary.h"
#include "deck_tool/make/named_entries.h"
#include "deck_tool/make/word_list.h"
#include "deck_tool/model/ascii_text.h"
#include "deck_tool/model/counted.h"
#include "deck_tool/model/deck_builder.h"
#include "deck_tool/model/history_check.h"
#include "deck_tool/model/input_text.h"
#include "deck_tool/model/item_text.h"
#include "platform/files.h"
#include "records/records.h"

namespace vantro::deck {

namespace {

constexpr int kProblem = 1;
// A word list or an article is well under this; a book chapter too.
constexpr std::size_t kWordsFileLimit = 16 << 20;
// The dictionary Debian ships is 19 MB.
constexpr std::size_t kDictionaryLimit = 128 << 20;
// The largest file of the frequency data is 11 MB.
constexpr std::size_t kFrequencyFileLimit = 64 << 20;
// Debian's English-Japanese dictionary: an index of 0.6 MB, 1.5 MB of text that inflates to 3.5.
constexpr std::size_t kTranslationsFileLimit = 32 << 20;
constexpr std::size_t kTranslationsTextLimit = 128 << 20;
constexpr std::string_view kIndexEnding = ".index";
constexpr std::string_view kTextEnding = ".dict.dz";

// A word as a deck's English is compared: in lower case, spaces squeezed.
std::string compared(std::string_view english) {
  std::string out;
  for (const char c : trimmed(english)) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(ascii_lower(c));
  }
  return out;
}

// Shift-JIS text as UTF-8, line by line: an item's conversion keeps a line break as a character
// of its own, and no byte of a Shift-JIS character is a line feed.
std::string shift_jis_lines(std::string_view sjis) {
  std::string utf8;
  for (std::size_t at = 0; at <= sjis.size();) {
    std::size_t end = sjis.find('\n', at);
    if (end == std::string_view::npos) end = sjis.size();
    std::string_view line = sjis.substr(at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    utf8 += item_to_utf8(line);
    utf8 += '\n';
    at = end + 1;
  }
  return utf8;
}

std::optional<std::vector<ListedWord>> read_words(const MakeArguments& a, ToolIo& io) {
  const std::string& path = a.from_text.empty() ? a.words : a.from_text;
  const std::optional<std::string> bytes = io.read_input(path, kWordsFileLimit);
  if (!bytes) return std::nullopt;
  const InputText input = input_text(*bytes);
  if (input.error) {
    io.problem(path, *input.error);
    return std::nullopt;
  }
  const std::string text = input.utf8 ? input.text : shift_jis_lines(input.text);
  std::vector<ListedWord> words = a.from_text.empty() ? read_word_list(text) : words_of_text(text);
  if (words.empty()) {
    io.error(path, 0, a.from_text.empty() ? "holds no word" : "holds no word to learn");
    return std::nullopt;
  }
  return words;
}

// The English of every card of the --skip decks.
std::optional<std::unordered_set<std::string>> skipped_words(const MakeArguments& a, ToolIo& io) {
  std::unordered_set<std::string> words;
  for (const std::string& path : a.skip) {
    const std::optional<HistoryReading> deck = io.read_deck(path);
    if (!deck) return std::nullopt;
    for (const TextRecord& text : deck->texts) {
      words.insert(compared(item_to_utf8(item_text(text.item3))));
    }
  }
  return words;
}

std::optional<std::string> read_dictionary(const MakeArguments& a, const ToolEnvironment& env,
                                           ToolIo& io) {
  const std::string& path = a.dictionary.empty() ? a.default_dictionary : a.dictionary;
  DataFile file = read_data_file(env.files, path, kDictionaryLimit);
  if (file.status == DataFile::Status::missing && a.dictionary.empty()) {
    io.error("no dictionary at " + path + ": install the package edict (or name one with " +
             "--dictionary FILE)");
    return std::nullopt;
  }
  if (file.status == DataFile::Status::too_large) {
    io.error(path, 0, "larger than " + std::to_string(kDictionaryLimit >> 20) + " MB");
    return std::nullopt;
  }
  if (const std::optional<std::string> problem = data_file_problem(file)) {
    io.error(path, 0, *problem);
    return std::nullopt;
  }
  if (!looks_like_edict(file.bytes)) {
    io.error(path, 0, "is no dictionary in EDICT's format");
    return std::nullopt;
  }
  return std::move(file.bytes);
}

// The words of the list not in the --skip decks, each once.
std::vector<ListedWord> new_words(std::vector<ListedWord> words,
                                  const std::unordered_set<std::string>& known) {
  std::unordered_set<std::string> listed;
  std::erase_if(words, [&](const ListedWord& word) {
    const std::string english = compared(word.english);
    return known.contains(english) || !listed.insert(english).second;
  });
  return words;
}

// The cards of the words, each once, where it first comes, and not where a deck has it
// already (`known`): a plain form stands for the word on its card.
struct Cards {
  std::vector<MadeCard> cards;
  std::vector<const ListedWord*> missing;  // in no entry of the dictionary
};

// The costs of the headwords the matches have, from the frequency data where it is installed;
// none where it is not, or no file of it can be read, and the ranking goes without. A folder
// named on the command line that gives none is told of, as the deck is ranked without it.
WordCosts word_costs(const GlossIndex& index, const MakeArguments& a, FileSystem& files,
                     ToolIo& io) {
  std::unordered_set<std::string_view> headwords;
  for (const auto& [key, matches] : index) {
    for (const GlossMatch& match : matches) headwords.insert(match.entry.headword);
  }
  const std::string& folder =
      a.frequency_data.empty() ? a.default_frequency_data : a.frequency_data;
  WordCosts costs;
  int read = 0;
  for (const std::string_view name : kFrequencyFiles) {
    const DataFile file =
        read_data_file(files, std::filesystem::path(folder) / name, kFrequencyFileLimit);
    if (file.status != DataFile::Status::ok) continue;
    costs.add_csv(file.bytes, headwords);
    ++read;
  }
  if (read == 0 && !a.frequency_data.empty()) {
    io.error(folder, 0,
             "holds no frequency data (Noun.csv, Verb.csv ... of mecab-ipadic): the "
             "Japanese is ranked without it");
  }
  return costs;
}

// The name of the dictionary's files without their endings: either file may be named.
std::string translations_base(std::string name) {
  for (const std::string_view ending : {kIndexEnding, kTextEnding}) {
    if (name.ends_with(ending)) name.resize(name.size() - ending.size());
  }
  return name;
}

// Why the dictionary's files give no translations; empty where they do.
std::string translations_problem(const DataFile& file, const std::string& path) {
  if (file.status == DataFile::Status::too_large) {
    return path + ": larger than " + std::to_string(kTranslationsFileLimit >> 20) + " MB";
  }
  if (const std::optional<std::string> problem = data_file_problem(file)) {
    return path + ": " + *problem;
  }
  return {};
}

// The translations of the words asked for, from the English-Japanese dictionary where it is
// installed; none where it is not, and the ranking goes without. One named on the command line
// that cannot be read is told of, as the deck is ranked without it.
Translations read_translations(const std::unordered_set<std::string>& keys, const MakeArguments& a,
                               FileSystem& files, ToolIo& io) {
  const std::string base =
      translations_base(a.translations.empty() ? a.default_translations : a.translations);
  const std::string index_path = base + std::string(kIndexEnding);
  const std::string text_path = base + std::string(kTextEnding);
  const DataFile index = read_data_file(files, index_path, kTranslationsFileLimit);
  const DataFile text = index.status == DataFile::Status::ok
                            ? read_data_file(files, text_path, kTranslationsFileLimit)
                            : DataFile{};
  std::string problem = translations_problem(index, index_path);
  if (problem.empty() && !looks_like_dictd_index(index.bytes)) {
    problem = index_path + ": is no index of a dictionary in dictd's format";
  }
  if (problem.empty()) problem = translations_problem(text, text_path);
  std::optional<std::string> inflated;
  if (problem.empty()) {
    inflated = inflate_gzip(text.bytes, kTranslationsTextLimit);
    if (!inflated) problem = text_path + ": is no dictzip (gzip) file, or a damaged one";
  }
  if (!problem.empty()) {
    if (!a.translations.empty()) io.error(problem + ": the Japanese is ranked without them");
    return {};
  }
  return translations_of(dictd_entries(index.bytes, *inflated, keys));
}

Cards cards_of(const std::vector<ListedWord>& words, std::string_view dictionary,
               const MakeArguments& a, FileSystem& files, ToolIo& io,
               std::unordered_set<std::string>& known) {
  std::unordered_set<std::string> keys;
  for (const ListedWord& word : words) {
    for (std::string& key : lookup_keys(word)) keys.insert(std::move(key));
  }
  GlossIndex index = find_glosses(dictionary, keys);
  const Translations translations = read_translations(keys, a, files, io);
  add_named_entries(dictionary, translations, index);
  const CompoundCounts compounds = count_compounds(dictionary, index);
  const WordCosts costs = word_costs(index, a, files, io);
  const RankingData data{compounds, &costs, &translations};
  EucText euc;
  Cards out;
  for (const ListedWord& word : words) {
    std::optional<MadeCard> card = make_card(word, index, data, a.reading, euc);
    if (!card) {
      out.missing.push_back(&word);
    } else if (known.insert(compared(card->english)).second) {
      out.cards.push_back(std::move(*card));
    }
  }
  return out;
}

}  // namespace

std::string make_usage_problem(const MakeArguments& a) {
  if (a.words.empty() == a.from_text.empty()) {
    return a.words.empty() ? "make needs a list of words (WORDS) or --from-text FILE"
                           : "make takes a list of words or --from-text FILE, not both";
  }
  if (a.output.empty()) return "make needs the deck to write (-o DECK.HST)";
  return {};
}

int run_make(const MakeArguments& a, const ToolEnvironment& env, ToolIo& io) {
  const std::string& source = a.from_text.empty() ? a.words : a.from_text;
  std::optional<std::vector<ListedWord>> listed = read_words(a, io);
  if (!listed) return kProblem;
  std::optional<std::unordered_set<std::string>> known = skipped_words(a, io);
  if (!known) return kProblem;
  const std::vector<ListedWord> words = new_words(std::move(*listed), *known);
  if (words.empty()) {
    io.error(source, 0, "every word is in the decks of --skip already: nothing to make");
    return kProblem;
  }
  const std::optional<std::string> dictionary = read_dictionary(a, env, io);
  if (!dictionary) return kProblem;

  auto [cards, missing] = cards_of(words, *dictionary, a, env.files, io, *known);
  if (cards.size() > static_cast<std::size_t>(kMaxCards)) {
    io.error(std::to_string(cards.size()) + " cards: a deck holds at most " +
             std::to_string(kMaxCards) + "; nothing written");
    return kProblem;
  }
  const MadeDeck made = made_deck(cards);
  for (const ListedWord* word : missing) {
    io.error(source, word->line, "\"" + word->english + "\": not in the dictionary");
  }
  for (const auto& [line, why] : made.refused) io.error(source, line, why);
  const std::size_t left_out = missing.size() + made.refused.size();
  if (left_out > 0) {
    io.error(std::to_string(left_out) + " of " + std::to_string(words.size()) + " words left out");
  }
  if (made.cards == 0) {
    io.error("no card made: nothing written");
    return kProblem;
  }
  if (const std::optional<std::string> refusal = deck_refusal(made.deck)) {
    io.error(*refusal + "; nothing written");
    return kProblem;
  }
  if (!io.write_output(a.output, made.deck, a.force)) return kProblem;
  const std::string summary = counted(static_cast<long long>(made.cards), "card");
  if (a.output == "-") {
    io.error("standard output: " + summary);
  } else {
    io.out() << ToolIo::shown_name(a.output) << ": " << summary << "\n";
  }
  return 0;
}

}  // namespace vantro::deck
