/*
 * Puts into words why a history file is refused or what it loses. describe_history turns each
 * finding of a reading into problems, going through the bytes again for lines that lose text,
 * since the finding itself is used only for its line number. describe_deck merges the blank cards
 * into that list by line. Both need the very bytes the reading was made from, or the line numbers
 * point at other cards. data_file_problem comes before them, for a file that gave no bytes to
 * read.
 */
#include "deck_tool/model/history_check.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "card_format/history_line.h"
#include "card_format/read_line.h"
#include "records/records.h"

namespace vantro::deck {

bool is_blank_card(std::string_view item2, std::string_view item3) {
  // An empty item is blank too, as nothing other than a space is found in it. Only the plain space
  // counts: a tab makes an item not blank.
  const auto blank = [](std::string_view item) {
    return item.find_first_not_of(' ') == std::string_view::npos;
  };
  return blank(item2) && blank(item3);
}

namespace {

struct ItemField {
  const char* name;
  std::size_t limit;
};
// The order is that of `items` in describe_lost_text, which pairs the two by index.
constexpr ItemField kItemFields[] = {
    {"item 1 (note)", kItem1Limit},
    {"item 2 (Japanese)", kItem2Limit},
    {"item 3 (English)", kItem3Limit},
};

// What the line loses: each item clipped, and text after the seventh "]".
void describe_lost_text(std::string_view line, int number, std::vector<Problem>& out) {
  const ParsedLine parsed = parse_history_line(line);
  const std::string_view items[] = {parsed.fields.item1, parsed.fields.item2, parsed.fields.item3};
  bool clipped = false;
  for (int i = 0; i < 3; ++i) {
    const std::size_t kept = clipped_length(items[i], kItemFields[i].limit);
    // A kept length equal to the item's own means this item loses nothing. Each item is looked at,
    // so one line can give up to three problems.
    if (kept == items[i].size()) continue;
    clipped = true;
    out.push_back({number,
                   std::string(kItemFields[i].name) + " is " + std::to_string(items[i].size()) +
                       " bytes; the deck keeps its first " + std::to_string(kept),
                   false});
  }
  // A line that loses text and clips nothing holds more after its seventh "]".
  if (!clipped) {
    out.push_back(
        {number, "text after the seventh \"]\" is dropped (a second card on the line?)", false});
  }
}

// The cards whose items 2 and 3 hold nothing but spaces.
std::vector<Problem> blank_cards(std::string_view bytes) {
  std::vector<Problem> out;
  int number = 0;
  std::string line;
  for (std::size_t at = 0; read_whole_line(bytes, at, line);) {
    // Lines that are no cards are counted as well, so that the number is the line's place in the
    // file and fits the numbers of the other findings.
    ++number;
    const ParsedLine parsed = parse_history_line(line);
    if (parsed.kind == LineKind::card && is_blank_card(parsed.fields.item2, parsed.fields.item3)) {
      out.push_back({number,
                     "a card with neither English nor Japanese (items 2 and 3 are empty): the "
                     "drill shows it with nothing to answer",
                     false});
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> data_file_problem(const DataFile& file) {
  switch (file.status) {
    case DataFile::Status::ok:
      return std::nullopt;
    case DataFile::Status::missing:
      return std::string("no such file");
    case DataFile::Status::unreadable:
      // kNotRegularFile and 0 get fixed words; only other values are handed to strerror as system
      // error numbers.
      return "cannot be read: " + std::string(file.error == kNotRegularFile || file.error == 0
                                                  ? "it is no regular file"
                                                  : std::strerror(file.error));
    case DataFile::Status::too_large:
      return "larger than " + std::to_string(kHistoryFileLimit / 1024) +
             " K bytes, far more than any deck: no deck";
  }
  return std::nullopt;
}

std::vector<Problem> describe_history(std::string_view bytes, const HistoryReading& reading) {
  using Kind = HistoryFinding::Kind;
  std::vector<Problem> out;
  // The lines that lose text, read again for what they lose.
  std::vector<int> losing;
  for (const HistoryFinding& finding : reading.findings) {
    if (finding.kind == Kind::loses_text) losing.push_back(finding.line);
  }
  std::vector<Problem> lost;
  if (!losing.empty()) {
    int number = 0;
    std::string line;
    std::size_t next = 0;
    for (std::size_t at = 0; next < losing.size() && read_whole_line(bytes, at, line);) {
      if (++number == losing[next]) {
        describe_lost_text(line, number, lost);
        ++next;
      }
    }
  }
  auto lost_at = lost.begin();
  for (const HistoryFinding& finding : reading.findings) {
    switch (finding.kind) {
      case Kind::utf8:
        out.push_back({0,
                       "UTF-8 text: the drill programs read decks in Shift-JIS (CP932) only "
                       "(vantro-deck import converts it)",
                       true});
        break;
      case Kind::malformed_line:
        out.push_back({finding.line,
                       "not a card: a card's line holds seven bracketed fields, "
                       "M[ ]T[ ]L[ ]D[ ][item 1][item 2][item 3]",
                       true});
        break;
      case Kind::too_many_cards:
        out.push_back({finding.line,
                       "card " + std::to_string(kMaxCards + 1) + ": a deck holds at most " +
                           std::to_string(kMaxCards) + " cards",
                       true});
        break;
      // One finding may stand for several problems, as when items 2 and 3 are both clipped, so all
      // those of its line are taken. `lost` was filled in the order of the findings, which lets a
      // single iterator serve the whole loop.
      case Kind::loses_text:
        while (lost_at != lost.end() && lost_at->line == finding.line) out.push_back(*lost_at++);
        break;
    }
  }
  // A refused reading already has its reason in the list, so the lack of cards is told only when
  // nothing else explains it.
  if (reading.headers.empty() && reading.refusal() == nullptr) {
    out.push_back(refusal(0, no_cards(": the drill programs load no empty deck")));
  }
  return out;
}

std::vector<Problem> describe_deck(std::string_view bytes, const HistoryReading& reading) {
  std::vector<Problem> findings = describe_history(bytes, reading);
  // A UTF-8 file is no deck before its lines are read.
  const HistoryFinding* refusal = reading.refusal();
  if (refusal != nullptr && refusal->kind == HistoryFinding::Kind::utf8) return findings;
  const std::vector<Problem> blanks = blank_cards(bytes);
  std::vector<Problem> out;
  out.reserve(findings.size() + blanks.size());
  // Merging needs both lists in line order. For equal lines std::merge takes from the first list
  // first, so a card whose note is clipped and which is also blank has the clipping told before
  // the blank.
  std::merge(findings.begin(), findings.end(), blanks.begin(), blanks.end(),
             std::back_inserter(out),
             [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return out;
}

}  // namespace vantro::deck
