#pragma once
// The answers a deck's review log holds, each once, with the cards of the deck they belong to:
// what the exports and the statistics read of the log. Answers of a session left with the break
// key, or saved in a deck beside this one, are none of this deck's.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card_format/history_rules.h"
#include "platform/file_system.h"
#include "records/review_log_line.h"

namespace vantro::deck {

struct LoggedAnswer {
  std::uint32_t card = 0;            // the card's identity in the log
  std::optional<std::size_t> index;  // its line in the deck now, from 0, when it has one
  std::int64_t time = 0;             // seconds since 1970-01-01 00:00 UTC
  std::int64_t local_day = 0;        // its day as Anki counts them, from 04:00 (day_number)
  std::int64_t date = 0;             // its local date (day_number)
  bool game = false;                 // the challenge or the diagnosis, not the drill
  std::string result;                // forward, back; right, wrong, timeout
  CardHistory before;
  CardHistory after;
  int seconds = -1;  // seconds shown (the drill) or the answer's time (the games); -1: none
};

struct DeckLog {
  bool found = false;                                    // a review log of ours is beside the deck
  std::string deck;                                      // the deck's identity
  std::vector<std::optional<std::uint32_t>> identities;  // a card's identity, by line
  std::vector<LoggedAnswer> answers;                     // oldest first
  bool torn = false;  // its last line was cut short (a drill writing it now), and left out
  int damaged = 0;    // lines that are no lines of ours, left out
};

// The log's bytes matched to the deck's cards as a load would match them. A file that is no
// log of ours is none (found is false).
DeckLog deck_log_of(std::string_view bytes, const std::vector<TextRecord>& texts);

// The log beside the deck's file; none for standard input, or when there is none. `problem`
// tells why a file in the log's place could not be read.
DeckLog read_deck_log(FileSystem& files, const std::string& deck_path,
                      const std::vector<TextRecord>& texts, std::string& problem);

// "2026-12-20T23:00:00+09:00" as seconds since 1970-01-01 00:00 UTC, with its local day (the
// day begins at the rollover hour, as Anki's do); nothing when it is not such a time.
struct LogTime {
  std::int64_t utc = 0;
  std::int64_t local_day = 0;
  std::int64_t date = 0;  // the local date, whatever the rollover hour
};
std::optional<LogTime> parse_log_time(std::string_view text, int rollover_hour);

}  // namespace vantro::deck
