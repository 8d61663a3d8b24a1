// Imports arbitrary bytes as a table of cards (or Anki's or Mnemosyne's text) and checks that
// whatever the import accepts is a deck the drill programs load as it is written, and that its
// export imports to the same bytes.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "card_format/history_line.h"
#include "card_format/history_rules.h"
#include "deck_tool/command/text_import.h"
#include "deck_tool/tables/table_export.h"
#include "fuzz/imported_deck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the options, the rest is the table.
  vantro::deck::ImportOptions options;
  options.replace = (data[0] & 1) != 0;
  options.clip = (data[0] & 2) != 0;
  if ((data[0] & 4) != 0) {
    options.format = (data[0] & 8) != 0 ? vantro::deck::Format::csv : vantro::deck::Format::tsv;
  }
  constexpr vantro::deck::Source kSources[] = {
      vantro::deck::Source::table, vantro::deck::Source::anki, vantro::deck::Source::mnemosyne};
  options.source = kSources[(data[0] >> 4) % 3];
  options.formula_guard = (data[0] & 64) != 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const vantro::deck::ImportResult result = vantro::deck::import_deck(input, options);
  const vantro::HistoryReading loaded =
      vantro::fuzz::checked_import(!result.errors.empty(), result.deck, result.cards);
  if (loaded.headers.empty()) return 0;
  std::string saved;
  for (std::size_t i = 0; i < loaded.headers.size(); ++i) {
    const vantro::TextRecord& text = loaded.texts[i];
    if (!vantro::item_fits_line(vantro::item_text(text.item1), vantro::kItem1Limit) ||
        !vantro::item_fits_line(vantro::item_text(text.item2), vantro::kItem2Limit) ||
        !vantro::item_fits_line(vantro::item_text(text.item3), vantro::kItem3Limit)) {
      std::abort();
    }
    saved += vantro::format_history_line(loaded.headers[i], text);
  }
  // The drill programs would save the deck as the import wrote it.
  if (saved != result.deck) std::abort();

  for (const vantro::deck::Format format : {vantro::deck::Format::tsv, vantro::deck::Format::csv}) {
    const vantro::deck::ImportResult again =
        vantro::deck::import_deck(vantro::deck::export_deck(loaded, format), {});
    if (!again.errors.empty() || again.deck != result.deck) std::abort();
  }
  // The formula guard is undone exactly.
  vantro::deck::ImportOptions guarded;
  guarded.formula_guard = true;
  const vantro::deck::ImportResult unguarded = vantro::deck::import_deck(
      vantro::deck::export_deck(loaded, vantro::deck::Format::csv, true), guarded);
  if (!unguarded.errors.empty() || unguarded.deck != result.deck) std::abort();
  return 0;
}
