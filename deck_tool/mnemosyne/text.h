#pragma once
// Mnemosyne's tab-separated text: the lines its importer makes vocabulary cards of, and the
// lines its export writes, one question and its answer a card.
//
// Its importer takes four fields a line as a vocabulary fact (the foreign word, its
// pronunciation, its meaning, a note: here the English, nothing, the Japanese, the note) and
// refuses the whole file for a line whose word or meaning is empty. Its export writes each
// fact twice, once each way round, the answer's fields joined by "<br>"; the fields are HTML,
// and a line starting with a quote is no quoted field.

#include <string>
#include <string_view>
#include <vector>

#include "card_format/history_rules.h"
#include "deck_tool/model/card_cells.h"

namespace vantro::deck {

struct MnemosyneExport {
  std::string text;
  int cards = 0;     // written
  int left_out = 0;  // cards with no English or no Japanese, which Mnemosyne refuses
};

MnemosyneExport export_for_mnemosyne(const HistoryReading& deck);

// The cards of Mnemosyne's export, one a fact: of the two lines of a fact, the first it wrote
// (the foreign word asked) is read; a line with no partner is a card of its own.
std::vector<CardCells> mnemosyne_cards(std::string_view text);

// Whether UTF-8 text is Mnemosyne's export, which a table import would misread: each line a
// question and its answer, the facts twice, once each way round, with "<br>" in the answers;
// or the cards of this tool's Anki package, each answered in its note type's HTML.
bool looks_like_mnemosyne_export(std::string_view text);

}  // namespace vantro::deck
