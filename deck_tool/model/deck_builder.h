#pragma once
// The cards an outside file gives, cell by cell, made into the lines of a history file: every
// reader of an outside file feeds it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deck_tool/model/card_cells.h"
#include "deck_tool/model/columns.h"
#include "deck_tool/model/import_options.h"
#include "deck_tool/model/input_text.h"
#include "deck_tool/model/problem.h"
#include "records/records.h"

namespace vantro::deck {

// What every import gives: the deck, or the problems that refuse it.
struct ImportResult {
  std::string deck;  // the history file's bytes; empty when an error refuses it
  int cards = 0;
  std::vector<Problem> errors;  // each refuses the deck
  std::vector<Problem> notes;   // what was changed or left out
};

// Makes a deck of the cards a reader gives, one at a time: numbers them, writes each card's
// line and reads it back, and once the last is given refuses a deck of none or one the drill
// programs would not load. Every reader of an outside file feeds one.
class DeckBuilder {
 public:
  explicit DeckBuilder(ImportResult& result) : result_(result) {}

  // Whether the deck holds as many cards as a deck can.
  bool full() const { return count_ == kMaxCards; }
  // The number the next card is given, from 0.
  std::uint16_t number() const { return static_cast<std::uint16_t>(count_); }
  // A card refused by its reader (its reasons told): it is counted all the same.
  void count_refused() { ++count_; }
  // The card's line, or a refusal at `line` (0: none), after `label`, when its text holds bytes
  // that a deck line cannot keep.
  void add(const HeaderRecord& header, const TextRecord& text, int line = 0,
           std::string_view label = {});

  void refuse(int line, std::string text) {
    result_.errors.push_back(refusal(line, std::move(text)));
  }
  void note(int line, std::string text) { result_.notes.push_back({line, std::move(text)}); }

  // The deck into the result unless something refused it, a deck of no cards among them (refused
  // as "no cards" and `why_none`); true when it was.
  bool finish(std::string_view why_none);

 private:
  ImportResult& result_;
  std::string lines_;
  int count_ = 0;
};

// The deck of `cells`, read from the text `decoded` (UTF-8 or Shift-JIS), into `result`, after
// the errors and notes its reader told there: nothing is written when anything is wrong, and
// every error is listed, naming its line.
void build_deck(const std::vector<CardCells>& cells, const ImportOptions& options,
                const InputText& decoded, ImportResult& result);

// An item from the text of a cell (UTF-8, or with `utf8` false Shift-JIS), by the import's
// rules, with what refuses the card and what --replace and --clip changed, each naming the
// column. A UTF-8 cell takes the `recorded` bytes of item_bytes.h while its text
// is still theirs.
struct ItemReading {
  std::string bytes;
  std::vector<Problem> problems;  // what refuses the card, and what was changed
};
ItemReading read_item(std::string_view text, Column column, bool utf8, const ImportOptions& options,
                      const std::optional<std::string>& recorded = std::nullopt);

// Whether the line a card is written as reads back as the same card, alone on its line.
bool line_reads_back(const std::string& line, const HeaderRecord& header, const TextRecord& text);

// Why the drill programs would not load the deck file `deck` as it is written; nothing when
// they would.
std::optional<std::string> deck_refusal(std::string_view deck);

}  // namespace vantro::deck
