#include "deck_tool/command/text_import.h"

#include <optional>
#include <string>
#include <vector>

#include "deck_tool/mnemosyne/text.h"
#include "deck_tool/model/input_text.h"
#include "deck_tool/tables/table_cards.h"

namespace vantro::deck {

namespace {

// The cards of the file's text, by its reader; nothing when the file is refused (the reason in
// `result`).
std::optional<std::vector<CardCells>> cells_of(const InputText& decoded,
                                               const ImportOptions& options, ImportResult& result) {
  if (options.source == Source::mnemosyne) return mnemosyne_cards(decoded.text);
  TableCards table = table_cards(decoded.text, options);
  if (table.error) {
    result.errors.push_back(*table.error);
    return std::nullopt;
  }
  // A spreadsheet may write a card that starts with "#" unquoted: it is told of, not lost in
  // silence.
  const std::string comment = "starts with \"#\", so it is a comment, not a card";
  for (const int line : table.comments) result.notes.push_back(Problem{line, comment});
  return std::move(table.cards);
}

}  // namespace

ImportResult import_deck(std::string_view input, const ImportOptions& options) {
  ImportResult result;
  const InputText decoded = input_text(input);
  if (decoded.error) {
    result.errors.push_back(*decoded.error);
    return result;
  }
  const std::optional<std::vector<CardCells>> cells = cells_of(decoded, options, result);
  if (cells) build_deck(*cells, options, decoded, result);
  return result;
}

}  // namespace vantro::deck
