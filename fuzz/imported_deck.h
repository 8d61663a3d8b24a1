#pragma once
// What every import the fuzz targets run must give: no deck with errors, and without them a
// deck of 1 to 5000 cards that the drill programs load as it is written.

#include <cstdlib>
#include <string>

#include "card_format/history_rules.h"

namespace vantro::fuzz {

// Aborts on an import that breaks the rules; the deck as the drill programs load it, or
// nothing (no cards) after errors.
inline HistoryReading checked_import(bool errors, const std::string& deck, int cards) {
  if (errors) {
    if (!deck.empty() || cards != 0) std::abort();
    return {};
  }
  if (cards < 1 || cards > 5000) std::abort();
  HistoryReading loaded = read_history(deck, HistoryScan::every_line);
  if (!loaded.findings.empty()) std::abort();
  if (loaded.headers.size() != static_cast<std::size_t>(cards)) std::abort();
  return loaded;
}

}  // namespace vantro::fuzz
