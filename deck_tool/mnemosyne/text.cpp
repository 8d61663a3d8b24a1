#include "deck_tool/mnemosyne/text.h"

#include <algorithm>
#include <map>
#include <utility>

#include "deck_tool/model/field_choice.h"
#include "deck_tool/model/html_text.h"
#include "deck_tool/model/item_bytes.h"
#include "deck_tool/model/item_text.h"
#include "platform/utf8.h"

namespace vantro::deck {

namespace {

struct Line {
  int number = 0;
  std::string question;
  std::vector<std::string> answer;  // split at its line breaks, still HTML
};

// Where this tool's Anki note type puts the note, which Mnemosyne's export of such a card keeps.
constexpr std::string_view kNoteDiv = "<div class=note>";
constexpr std::string_view kJapaneseDiv = "<div class=japanese>";

// An answer split at its line breaks, and before the note of a card from this tool's package.
std::vector<std::string> answer_parts(std::string_view answer) {
  std::vector<std::string> parts;
  for (std::size_t at = 0;;) {
    const std::size_t note = answer.find(kNoteDiv, at + 1);
    std::vector<std::string> lines = html_lines(answer.substr(at, note - at));
    parts.insert(parts.end(), std::make_move_iterator(lines.begin()),
                 std::make_move_iterator(lines.end()));
    if (note == std::string_view::npos) return parts;
    at = note;
  }
}

std::vector<Line> lines_of(std::string_view text) {
  std::vector<Line> lines;
  int number = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    const std::size_t tab = line.find('\t');
    Line read;
    read.number = number;
    read.question = std::string(line.substr(0, tab));
    read.answer =
        answer_parts(tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1));
    lines.push_back(std::move(read));
  }
  return lines;
}

// The text of an answer's parts from `first` on, joined by spaces.
std::string parts_from(const std::vector<std::string>& parts, std::size_t first) {
  std::string joined;
  for (std::size_t i = first; i < parts.size(); ++i) {
    const std::string text = html_to_text(parts[i]);
    if (text.empty()) continue;
    if (!joined.empty()) joined += ' ';
    joined += text;
  }
  return joined;
}

// The card of the line that asks the foreign word, whose answer holds the meaning at `meaning`.
CardCells card_of(Line line, std::size_t meaning, int number) {
  CardCells card;
  card.line = number;
  for (std::string& part : line.answer) {
    if (std::optional<std::string> record = take_item_bytes_comment(part)) {
      card.item_bytes = std::move(record);
    }
  }
  if (std::optional<std::string> record = take_item_bytes_comment(line.question)) {
    card.item_bytes = std::move(record);
  }
  card.english = html_to_text(line.question);
  card.japanese = meaning < line.answer.size() ? html_to_text(line.answer[meaning]) : "";
  // A pronunciation before the meaning goes into the note, which has no field of its own.
  std::string note = meaning > 0 ? html_to_text(line.answer.front()) : std::string();
  const std::string rest = parts_from(line.answer, meaning + 1);
  if (!note.empty() && !rest.empty()) note += ' ';
  card.note = note + rest;
  card.fields = 3;
  card.columns = 3;
  return card;
}

}  // namespace

MnemosyneExport export_for_mnemosyne(const HistoryReading& deck) {
  MnemosyneExport out;
  for (std::size_t i = 0; i < deck.headers.size(); ++i) {
    const TextRecord& text = deck.texts[i];
    const std::string english = item_to_utf8(item_text(text.item3));
    const std::string japanese = item_to_utf8(item_text(text.item2));
    if (english.empty() || japanese.empty()) {
      ++out.left_out;
      continue;
    }
    out.text += text_to_html(english) + "\t\t" + text_to_html(japanese) + "\t" +
                text_to_html(item_to_utf8(item_text(text.item1))) +
                item_bytes_comment(item_bytes_record(text)) + "\n";
    ++out.cards;
  }
  return out;
}

std::vector<CardCells> mnemosyne_cards(std::string_view text) {
  std::vector<Line> lines = lines_of(text);
  // The lines by their question and the first part of their answer, to find a line's partner:
  // the line that asks what this one answers and answers what this one asks.
  std::multimap<std::pair<std::string, std::string>, std::size_t> by_question;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    by_question.emplace(std::pair{lines[i].question, lines[i].answer.front()}, i);
  }
  std::vector<bool> used(lines.size(), false);
  const auto partner_of = [&](std::size_t i) -> std::optional<std::size_t> {
    // The meaning is the answer's first part, or its second after a pronunciation.
    for (std::size_t meaning = 0; meaning < 2 && meaning < lines[i].answer.size(); ++meaning) {
      const auto [first, last] =
          by_question.equal_range({lines[i].answer[meaning], lines[i].question});
      for (auto it = first; it != last; ++it) {
        if (!used[it->second]) return it->second;
      }
    }
    return std::nullopt;
  };
  std::vector<CardCells> cards;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    std::size_t asked = i;
    std::size_t meaning = 0;
    if (const std::optional<std::size_t> partner = partner_of(i)) {
      used[*partner] = true;
      // Mnemosyne writes the foreign word's line first; a partner that asks the English, while
      // this line asks the Japanese, was written out of order.
      if (holds_japanese(lines[i].question) && !holds_japanese(lines[*partner].question)) {
        asked = *partner;
      }
      const std::string& answered = lines[asked == i ? *partner : i].question;
      const std::vector<std::string>& answer = lines[asked].answer;
      meaning = answer.size() > 1 && answer.front() != answered && answer[1] == answered ? 1 : 0;
    }
    cards.push_back(card_of(lines[asked], meaning, lines[i].number));
  }
  return cards;
}

bool looks_like_mnemosyne_export(std::string_view text) {
  if (!is_utf8_text(text)) return false;
  const std::vector<Line> lines = lines_of(text);
  if (lines.size() < 2) return false;
  // A question and its answer a line, and nothing more.
  std::size_t tabs = 0;
  for (const char c : text) tabs += c == '\t' ? 1 : 0;
  if (tabs != lines.size()) return false;
  // A fact with one of its cards inactive is written once: three lines in four in pairs will do.
  const std::size_t paired = 2 * (lines.size() - mnemosyne_cards(text).size());
  const bool each_twice =
      paired * 4 >= lines.size() * 3 && text.find("<br>") != std::string_view::npos;
  const bool our_cards = std::all_of(lines.begin(), lines.end(), [](const Line& line) {
    return std::string_view(line.answer.front()).starts_with(kJapaneseDiv);
  });
  return each_twice || our_cards;
}

}  // namespace vantro::deck
