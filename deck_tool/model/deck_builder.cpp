/*
 * Builds a deck from table cells, or refuses it whole. build_deck passes the rows to a CardReader,
 * which calls back into read_item here for the items; a row that reads well is formatted as a deck
 * line, read back and gathered by DeckBuilder. finish then loads the gathered text as a whole and
 * hands it to the result only if no error was listed on the way. Notes of replaced or clipped text
 * do not stop a deck.
 */
#include "deck_tool/model/deck_builder.h"

#include <cstdint>

#include "card_format/history_line.h"
#include "card_format/history_rules.h"
#include "card_format/read_line.h"
#include "deck_tool/model/card_reader.h"
#include "deck_tool/model/counted.h"
#include "deck_tool/model/history_check.h"
#include "deck_tool/model/item_bytes.h"
#include "deck_tool/model/item_text.h"
#include "records/records.h"

namespace vantro::deck {

namespace {

// CardReader asks for the three item columns only, so the default stands for the note.
std::size_t limit_of(Column column) {
  switch (column) {
    case Column::english:
      return kItem3Limit;
    case Column::japanese:
      return kItem2Limit;
    default:
      return kItem1Limit;
  }
}

// Why a character is refused, and what --replace would put in its place.
std::string refusal_reason(const CellProblem& problem) {
  switch (problem.kind) {
    case CellProblem::Kind::no_cp932_form:
      return ", which has no Shift-JIS (CP932) form (--replace puts ？ in its place)";
    case CellProblem::Kind::not_shift_jis:
      return ", which is no Shift-JIS character (--replace puts ？ in its place)";
    case CellProblem::Kind::control:
      return problem.character == "\t" || problem.character == "\n" || problem.character == "\r"
                 ? ", which a card cannot hold (--replace puts a space in its place)"
                 : ", which a card cannot hold (--replace puts ？ in its place)";
    case CellProblem::Kind::bracket:
      return ", which ends an item in a deck line (--replace puts ］ in its place)";
  }
  return {};
}

}  // namespace

ItemReading read_item(std::string_view text, Column column, bool utf8, const ImportOptions& options,
                      const std::optional<std::string>& recorded) {
  ItemReading out;
  const std::string_view name = column_name(column);
  ItemConversion converted =
      utf8 ? cell_to_item(text, recorded, options.replace) : sjis_to_item(text, options.replace);
  for (const CellProblem& problem : converted.problems) {
    if (options.replace) {
      out.problems.push_back({0, std::string(name) + ": " + describe(problem) + " replaced"});
    } else {
      out.problems.push_back(
          refusal(0, std::string(name) + " holds " + describe(problem) + refusal_reason(problem)));
    }
  }
  const std::size_t limit = limit_of(column);
  // Measured after any replacing, and in Shift-JIS bytes, not characters: ten kanji count as 20.
  if (converted.bytes.size() > limit) {
    const std::size_t size = converted.bytes.size();
    if (options.clip) {
      converted.bytes.resize(clipped_length(converted.bytes, limit));
      out.problems.push_back({0, std::string(name) + " clipped from " + std::to_string(size) +
                                     " to " + std::to_string(converted.bytes.size()) + " bytes"});
    } else {
      out.problems.push_back(refusal(0, std::string(name) + " is " + std::to_string(size) +
                                            " bytes in Shift-JIS, longer than its field of " +
                                            std::to_string(limit) + " (--clip clips it)"));
    }
  }
  out.bytes = std::move(converted.bytes);
  return out;
}

// Plays the loading of one line: it must be a single whole line, parse as a card without losing
// text, and give the same header and items. The card number is handed to fill_records, as it is
// not taken from the parsed fields.
bool line_reads_back(const std::string& line, const HeaderRecord& header, const TextRecord& text) {
  std::size_t at = 0;
  std::string physical;
  if (!read_whole_line(line, at, physical) || at != line.size()) return false;
  const ParsedLine parsed = parse_history_line(physical);
  if (parsed.kind != LineKind::card || parsed.loses_text) return false;
  HeaderRecord read_header;
  TextRecord read_text;
  fill_records(parsed.fields, header.card_number, read_header, read_text);
  return read_header == header && item_text(read_text.item1) == item_text(text.item1) &&
         item_text(read_text.item2) == item_text(text.item2) &&
         item_text(read_text.item3) == item_text(text.item3);
}

// Nothing means the deck would load. The first finding alone picks the message, though the scan
// goes over every line.
std::optional<std::string> deck_refusal(std::string_view deck) {
  // The whole file by the load's own rules: a deck of a few odd characters can be Shift-JIS
  // that also reads as well-formed UTF-8, which the drill programs refuse.
  const HistoryReading loaded = read_history(deck, HistoryScan::every_line);
  if (loaded.findings.empty()) return std::nullopt;
  return loaded.findings.front().kind == HistoryFinding::Kind::utf8
             ? "the deck's Shift-JIS text would also read as UTF-8, and the drill programs "
               "would refuse it (a word of kana or kanji makes it plain Shift-JIS)"
             : "the deck would not load as it is written";
}

namespace {

// The deck of a table's cells: a row with neither English nor Japanese is no card, and is left
// out and counted. A deck exported with its history may hold such a card, which the drill
// loads: it comes back.
int add_cells(const std::vector<CardCells>& cells, const ImportOptions& options, bool utf8,
              DeckBuilder& builder, ImportResult& result) {
  CardReader reader(options, utf8, result);
  int blank = 0;
  for (const CardCells& card : cells) {
    // Tested before the row is read, so going past the limit is reported once and the remaining
    // rows are not looked at.
    if (builder.full()) {
      builder.refuse(card.line, "card " + std::to_string(kMaxCards + 1) +
                                    ": a deck holds at most " + std::to_string(kMaxCards) +
                                    " cards");
      break;
    }
    HeaderRecord header;
    header.card_number = builder.number();
    TextRecord record;
    if (!reader.read(card, header, record)) {
      builder.count_refused();
      continue;
    }
    // The cell's presence counts, not its content: an empty level cell is enough to keep a blank
    // row, while tags, a mark or a note are not.
    const bool from_a_deck = card.level || card.reviews || card.last_review || card.item_bytes;
    // Judged on the finished record, so a row with a wrong cell is refused above and not counted
    // as blank.
    if (!from_a_deck && is_blank_card(item_text(record.item2), item_text(record.item3))) {
      ++blank;
      continue;
    }
    builder.add(header, record, card.line);
  }
  return blank;
}

}  // namespace

void DeckBuilder::add(const HeaderRecord& header, const TextRecord& text, int line,
                      std::string_view label) {
  // A card refused below stays in the count, but finish gives the count out only when no error is
  // listed, and then it equals the lines gathered.
  ++count_;
  std::string formatted = format_history_line(header, text);
  if (!line_reads_back(formatted, header, text)) {
    refuse(line, std::string(label) + "the card's text holds bytes that a deck line cannot keep");
    return;
  }
  lines_ += formatted;
}

// The order matters: having no cards is reported only when no other error explains it, and the
// load check runs only on text that holds every card added. On false the result's deck is left
// unset. On true the lines are moved out, so this is the builder's last call.
bool DeckBuilder::finish(std::string_view why_none) {
  if (result_.errors.empty() && count_ == 0) refuse(0, no_cards(why_none));
  if (result_.errors.empty()) {
    if (std::optional<std::string> refused = deck_refusal(lines_)) refuse(0, std::move(*refused));
  }
  if (!result_.errors.empty()) return false;
  result_.deck = std::move(lines_);
  result_.cards = count_;
  return true;
}

void build_deck(const std::vector<CardCells>& cells, const ImportOptions& options,
                const InputText& decoded, ImportResult& result) {
  DeckBuilder builder(result);
  const int blank = add_cells(cells, options, decoded.utf8, builder, result);
  // Errors that name bytes no Shift-JIS holds are told their cause first.
  if (!result.errors.empty() && decoded.mixed) {
    result.errors.insert(result.errors.begin(), refusal(0, *decoded.mixed));
  }
  if (blank > 0) {
    builder.note(0, counted(blank, "row") + " with neither English nor Japanese left out");
  }
  // The reason is used only when no card was added and no error listed: a table of three blank
  // rows gives the first text, a table of no rows the second.
  builder.finish(blank > 0 ? ": no row has English or Japanese text"
                           : ": the drill programs load no empty deck");
}

}  // namespace vantro::deck
