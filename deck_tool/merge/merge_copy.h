#pragma once
// One copy of a deck as a merge sees it: its cards, their history brought up to date with what
// sessions that never reached their save left in its review log (as a load would), and that log
// read for what joining it to another copy needs: where each card identity began, the texts the
// log saw it with, when it was removed, and every answer once.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "card_format/history_rules.h"
#include "records/card_identity.h"
#include "records/review_log_line.h"
#include "records/review_log_reading.h"

namespace vantro::deck {

// An answer is the same answer wherever it is found: its session and its number in it.
struct AnswerKey {
  std::string session;
  std::uint32_t sequence = 0;
  friend auto operator<=>(const AnswerKey&, const AnswerKey&) = default;
};

struct CopyAnswer {
  AnswerKey key;
  std::uint32_t card = 0;  // the card's identity in its log
  std::int64_t time = 0;   // seconds since 1970 UTC; the earliest there is when unreadable
  CardHistory before;
  CardHistory after;
  std::string line;  // the line as the log holds it, without its line feed
};

// Where a card identity began in a log: two logs that began it alike mean one card by it.
struct CardBirth {
  int line = 0;
  CardFingerprint fingerprint;
  friend bool operator==(const CardBirth&, const CardBirth&) = default;
};

struct CopyLog {
  bool found = false;
  std::string path;
  std::string deck;                // the deck's identity
  std::vector<std::string> lines;  // its whole lines, without their line feeds
  ReviewLogReading reading;
  std::map<std::uint32_t, CardBirth> births;
  std::map<std::uint32_t, std::vector<CardFingerprint>> texts_seen;
  std::map<std::uint32_t, std::int64_t> removed_after;  // removed some time after this second
  std::int64_t last_time = 0;                           // the latest time any line holds
  std::uint32_t next_free = 1;      // above every card identity any line names, answers' too
  std::vector<CopyAnswer> answers;  // answers and changes, each once
  std::set<std::string, std::less<>> saved, discarded;
  std::map<std::string, std::string, std::less<>> elsewhere;  // session: the file it went to

  bool knows(std::uint32_t id) const { return births.contains(id); }
  // The second after which the log's deck lost the card, when it has lost it.
  std::int64_t removal_bound(std::uint32_t id) const;
};

struct DeckCopy {
  std::string name;  // as the report shows it
  HistoryReading deck;
  std::vector<CardFingerprint> fingerprints;      // by line
  std::vector<std::optional<std::uint32_t>> ids;  // by line: its identity, if the log has one
  std::vector<std::uint32_t> all_ids;             // by line, new cards numbered on
  CopyLog log;
  int brought_back = 0;  // cards given what a session that never saved left in the log
};

// The log's bytes read; a log that is not ours is none (found false).
CopyLog read_copy_log(std::string_view bytes);

// The copy of `deck` with its log (none when `log` is not found), brought up to date.
DeckCopy make_copy(std::string name, HistoryReading deck, CopyLog log);

// Whether the answers of a session of `own`'s log are in its deck: not left with the break key,
// nor saved in a deck beside it (whose own log has them, as that deck's).
bool counts(const CopyLog& own, std::string_view session);

}  // namespace vantro::deck
