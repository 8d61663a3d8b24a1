/*
 * Makes the list of English words for a deck, from either of two sources. read_word_list goes line
 * by line and hands each line to listed, which splits off a known part-of-speech marker.
 * words_of_text scans running text for runs of ASCII letters, notes each distinct word once, and
 * decides only after the whole text is read which ones to give, since a later use can show that a
 * capitalised word is an ordinary one.
 */
#include "deck_tool/make/word_list.h"

#include <unordered_map>

#include "deck_tool/make/function_words.h"
#include "deck_tool/model/ascii_text.h"

namespace vantro::deck {

namespace {

struct Marker {
  std::string_view text;
  WordClass word_class;
};

// The markers a list may put after a word, as dictionaries abbreviate them.
constexpr Marker kMarkers[] = {
    {"n", WordClass::noun},           {"noun", WordClass::noun},
    {"v", WordClass::verb},           {"vt", WordClass::verb},
    {"vi", WordClass::verb},          {"verb", WordClass::verb},
    {"adj", WordClass::adjective},    {"a", WordClass::adjective},
    {"adv", WordClass::adverb},       {"pron", WordClass::pronoun},
    {"conj", WordClass::conjunction}, {"prep", WordClass::preposition},
    {"int", WordClass::interjection}, {"interj", WordClass::interjection},
};

std::string_view trimmed_blank(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

ListedWord listed(std::string_view text, int line) {
  ListedWord word;
  word.line = line;
  const std::size_t open = text.rfind('(');
  // Only a closing bracket at the very end can hold a marker, and only one from the table is
  // removed: "accept (v)" becomes "accept" with the class verb, while "run (a business)" stays
  // whole with no class.
  if (open != std::string_view::npos && text.ends_with(')')) {
    const std::string_view marker = text.substr(open + 1, text.size() - open - 2);
    for (const Marker& m : kMarkers) {
      if (equal_ignoring_case(m.text, trimmed(marker))) {
        word.word_class = m.word_class;
        text = trimmed_blank(text.substr(0, open));
        break;
      }
    }
  }
  word.english = std::string(text);
  return word;
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The apostrophe as typed and as typeset (U+2019); its length in bytes, or 0.
std::size_t apostrophe_at(std::string_view text, std::size_t at) {
  if (at < text.size() && text[at] == '\'') return 1;
  if (text.substr(at).starts_with("\xE2\x80\x99")) return 3;
  return 0;
}

// What a sentence starts after, ignoring the spaces, quotes and brackets between.
bool starts_sentence(std::string_view text, std::size_t at) {
  while (at > 0) {
    const char c = text[at - 1];
    if (c == '.' || c == '!' || c == '?' || c == ':' || c == '\n') return true;
    // Bytes outside ASCII are stepped over too, as typeset quotes are made of them; without that,
    // a word after an opening “ would count as mid-sentence.
    if (c != ' ' && c != '\t' && c != '"' && c != '(' && c != '\'' &&
        static_cast<unsigned char>(c) < 0x80) {
      return false;
    }
    --at;
  }
  return true;
}

// Punctuation of U+2000 to U+203F (quotes, dashes) parts words as ASCII punctuation does;
// any other character outside ASCII is part of the word.
constexpr std::string_view kPunctuationLead = "\xE2\x80";

bool glued_before(std::string_view text, std::size_t at) {
  if (at == 0 || static_cast<unsigned char>(text[at - 1]) < 0x80) return false;
  // The punctuation takes three bytes, of which the first two are compared; with fewer than three
  // bytes before the word, the character there cannot be one of these.
  return at < 3 || text.substr(at - 3, 2) != kPunctuationLead;
}

bool glued_after(std::string_view text, std::size_t at) {
  if (at >= text.size() || static_cast<unsigned char>(text[at]) < 0x80) return false;
  return !text.substr(at).starts_with(kPunctuationLead);
}

struct TextWord {
  std::size_t order = 0;
  int line = 0;
  bool plain = false;  // seen where its capital letter says nothing
};

}  // namespace

std::vector<ListedWord> read_word_list(std::string_view utf8) {
  std::vector<ListedWord> words;
  int number = 0;
  for (std::size_t at = 0; at <= utf8.size();) {
    std::size_t end = utf8.find('\n', at);
    if (end == std::string_view::npos) end = utf8.size();
    const std::string_view line = trimmed_blank(utf8.substr(at, end - at));
    at = end + 1;
    // Counted before blank lines and comments are skipped, so that the number is the line's place
    // in the list as given.
    ++number;
    if (line.empty() || line.starts_with('#')) continue;
    ListedWord word = listed(line, number);
    // A line of only a marker, such as "(n)", leaves no word and is dropped here.
    if (!word.english.empty()) words.push_back(std::move(word));
  }
  return words;
}

std::vector<ListedWord> words_of_text(std::string_view utf8) {
  std::unordered_map<std::string, TextWord> seen;
  std::vector<std::string> order;
  int line = 1;
  for (std::size_t at = 0; at < utf8.size();) {
    if (!is_letter(utf8[at])) {
      if (utf8[at] == '\n') ++line;
      ++at;
      continue;
    }
    const std::size_t start = at;
    while (at < utf8.size() && is_letter(utf8[at])) ++at;
    std::string word = ascii_lowered(utf8.substr(start, at - start));
    const bool capital = utf8[start] != word[0];
    // A word glued to more letters by something else ("café", "x2") is no English word of ours.
    const bool glued = glued_before(utf8, start) || glued_after(utf8, at);
    bool contraction = false;
    // An apostrophe counts only with a letter right after it, so the closing one in "dogs'" leaves
    // the word "dogs" as it is.
    if (const std::size_t mark = apostrophe_at(utf8, at);
        mark > 0 && at + mark < utf8.size() && is_letter(utf8[at + mark])) {
      std::size_t after = at + mark;
      while (after < utf8.size() && is_letter(utf8[after])) ++after;
      contraction = !equal_ignoring_case(utf8.substr(at + mark, after - at - mark), "s");
      // Moves past the letters after the apostrophe even when the word is dropped; otherwise the
      // "ll" of "we'll" would be read next as a word.
      at = after;
    }
    if (contraction || glued || word.size() < 2 || is_function_word(word)) continue;
    auto [it, added] = seen.try_emplace(word, TextWord{order.size(), line, false});
    if (added) order.push_back(word);
    if (!capital || starts_sentence(utf8, start)) it->second.plain = true;
  }
  std::vector<ListedWord> words;
  for (const std::string& word : order) {
    const TextWord& found = seen.at(word);
    if (found.plain) words.push_back({word, std::nullopt, found.line, true});
  }
  return words;
}

}  // namespace vantro::deck
