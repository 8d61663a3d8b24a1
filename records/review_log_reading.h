#pragma once
// What a review log says when it is read at a load: the cards it knows, and the changes of the
// sessions that never reached their save nor were left with the break key.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/card_identity.h"
#include "records/review_log_line.h"

namespace vantro {

struct LoggedChange {
  std::uint32_t card = 0;
  CardHistory before;
  CardHistory after;
};

// A session whose changes may not be in the history file.
struct OpenSession {
  std::string id;
  std::vector<LoggedChange> changes;  // in the order given, each once
};

struct ReviewLogReading {
  bool ours = false;  // the first line names our format in a version we read
  std::string deck;   // the deck's identity
  std::vector<LoggedCard> cards;
  std::uint32_t next_card = 1;
  std::vector<OpenSession> open_sessions;  // in the order they began
  std::size_t answers = 0;                 // answers and changes read, each once
  bool torn = false;                       // the last line had no end: a write cut short, left out
  bool torn_header = false;  // all there is: the first line of a log being begun, cut short
  int damaged = 0;           // whole lines that are not lines of ours, left out
  bool ends_line = true;     // the bytes end with a line feed (or there are none)
};

ReviewLogReading read_review_log(std::string_view bytes);

}  // namespace vantro
