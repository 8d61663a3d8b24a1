/*
 * Takes an entry apart into its headword, its part of speech and the Japanese translations of each
 * sense. The first two are read from the first line and returned as views into the entry, which
 * must outlive them. For the translations, the lines that carry them are chosen, freed of sense
 * numbers, split at commas and stripped of parentheses, and what is left is kept as strings of its
 * own if it passes for a Japanese word.
 */
#include "deck_tool/make/english_translations.h"

#include <algorithm>

#include "deck_tool/model/ascii_text.h"

namespace vantro::deck {

namespace {

// Several bytes each in UTF-8, so they are matched as strings and skipped by their size.
constexpr std::string_view kOpenWide = "（";
constexpr std::string_view kCloseWide = "）";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The length of a sense number in front of the line ("12. "), 0 where there is none.
std::size_t number_length(std::string_view line) {
  std::size_t digits = 0;
  while (digits < line.size() && is_digit(line[digits])) ++digits;
  // The space is required, so "3.5" is no sense number.
  if (digits == 0 || !line.substr(digits).starts_with(". ")) return 0;
  return digits + 2;
}

// Some lines end in the number of a sense the source lost the translations of: "夜 2.".
std::string_view without_stray_number(std::string_view line) {
  line = trimmed(line);
  if (!line.ends_with('.')) return line;
  std::size_t start = line.size() - 1;
  while (start > 0 && is_digit(line[start - 1])) --start;
  // The line stays whole where no digit precedes the period, where the number is all there is, or
  // where it is joined to a word. "夜 2." passes and is cut to "夜".
  if (start == line.size() - 1 || start == 0 || line[start - 1] != ' ') return line;
  return trimmed(line.substr(0, start - 1));
}

// The text without what is in parentheses, ASCII or full-width, trimmed.
std::string without_groups(std::string_view text) {
  std::string out;
  int depth = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '(' || text.substr(i).starts_with(kOpenWide)) {
      ++depth;
      i += text[i] == '(' ? 1 : kOpenWide.size();
    } else if (text[i] == ')' || text.substr(i).starts_with(kCloseWide)) {
      // A closing parenthesis without an opening one must not take the depth below zero, or the
      // text after it would be dropped.
      depth = std::max(0, depth - 1);
      i += text[i] == ')' ? 1 : kCloseWide.size();
    } else {
      if (depth == 0) out.push_back(text[i]);
      ++i;
    }
  }
  return std::string(trimmed(out));
}

// A translation of a word is Japanese; an affix ("-湖") is no word of its own.
bool is_word(std::string_view item) {
  // A byte with the high bit set is not ASCII, so plain romaji such as "yoru" is dropped.
  return !item.empty() && !item.starts_with('-') && !item.ends_with('-') &&
         std::any_of(item.begin(), item.end(), [](char c) { return (c & 0x80) != 0; });
}

// The translations of one line, split at the commas outside parentheses.
std::vector<std::string> items_of(std::string_view line) {
  std::vector<std::string> items;
  int depth = 0;
  std::size_t from = 0;
  // Runs one step past the end, so that the last item is closed without a comma after it.
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size()) {
      const std::string_view rest = line.substr(i);
      if (line[i] == '(' || rest.starts_with(kOpenWide)) ++depth;
      if ((line[i] == ')' || rest.starts_with(kCloseWide)) && depth > 0) --depth;
      if (line[i] != ',' || depth > 0) continue;
    }
    std::string item = without_groups(line.substr(from, i - from));
    // Compared after the parentheses are gone, so "夜 (よる), 夜 (よ)" gives 夜 once.
    if (is_word(item) && std::find(items.begin(), items.end(), item) == items.end()) {
      items.push_back(std::move(item));
    }
    from = i + 1;
  }
  return items;
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

}  // namespace

std::string_view entry_headword(std::string_view entry) {
  const std::string_view line = entry.substr(0, entry.find('\n'));
  // Where one mark is missing its position is npos, the largest value, so the other wins; with
  // neither, the whole line is the headword.
  const std::size_t end = std::min(line.find(" //"), line.find(" <"));
  return trimmed(line.substr(0, end));
}

std::string_view entry_part_of_speech(std::string_view entry) {
  const std::string_view line = trimmed(entry.substr(0, entry.find('\n')));
  const std::size_t open = line.rfind(" <");
  if (open == std::string_view::npos || !line.ends_with('>')) return {};
  // Drops the " <" and the ">", three characters: "night <n>" has 9, the mark at 5, and leaves 9 -
  // 5 - 3 = 1, the "n".
  return line.substr(open + 2, line.size() - open - 3);
}

TranslationSenses translation_senses(std::string_view entry) {
  const std::vector<std::string_view> lines = lines_of(entry);
  TranslationSenses senses;
  if (lines.size() < 2) return senses;
  // One numbered line is enough to make the whole entry count as numbered.
  const bool numbered = std::any_of(lines.begin() + 1, lines.end(),
                                    [](std::string_view line) { return number_length(line) > 0; });
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::size_t number = number_length(lines[i]);
    // In a numbered entry the lines without a number are skipped, explanations among them; in any
    // other, just the second line is read.
    if (numbered ? number == 0 : i != 1) continue;
    std::vector<std::string> items = items_of(without_stray_number(lines[i].substr(number)));
    // A sense without a usable word is left out, so a position in the result may differ from the
    // number in the entry.
    if (!items.empty()) senses.push_back(std::move(items));
  }
  return senses;
}

}  // namespace vantro::deck
