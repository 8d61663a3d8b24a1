#pragma once
// The rules a history file is loaded by, apart from any screen: what makes a file no deck, and
// which of its lines lose text. The drill programs' load applies them, and so does the deck
// tool's check.

#include <cstddef>
#include <string_view>
#include <vector>

#include "records/records.h"

namespace vantro {

// A deck of 5000 cards is well under a megabyte; a file far larger is no deck.
inline constexpr std::size_t kHistoryFileLimit = 4 << 20;

struct HistoryFinding {
  enum class Kind {
    utf8,            // the file is UTF-8 text, whose characters a save would cut in half
    malformed_line,  // a line that is neither blank nor a card
    too_many_cards,  // the first card past the most a deck holds
    loses_text,      // a card whose line holds text the format cannot keep
  };
  Kind kind = Kind::malformed_line;
  int line = 0;  // line of the file, from 1; 0 for the file as a whole

  // Every kind but loses_text makes the file no deck: loading part of it would let the next
  // save drop the rest.
  bool refuses() const { return kind != Kind::loses_text; }
  friend bool operator==(const HistoryFinding&, const HistoryFinding&) = default;
};

// The cards of a history file, read by the load's rules, and what was found on the way.
struct HistoryReading {
  std::vector<TextRecord> texts;
  std::vector<HeaderRecord> headers;
  std::vector<HistoryFinding> findings;  // in the order of the file

  // The first finding that refuses the file, or nullptr.
  const HistoryFinding* refusal() const;
};

enum class HistoryScan {
  until_refused,  // stop at the first finding that refuses the file, as the load does
  every_line,     // read on to the end, so that every problem is found
};

// Blank lines are skipped; each card becomes its two records, card number i for the i-th
// card. A UTF-8 file is refused before any line is read.
HistoryReading read_history(std::string_view bytes, HistoryScan scan);

}  // namespace vantro
