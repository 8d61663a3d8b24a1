/*
 * Prepares one copy of a deck for the merge. read_copy_log replays the log line by line into a
 * CopyLog; make_copy then takes that log over and matches the deck's cards to the identities in
 * it. The session sets filled during the replay are what counts later consults to tell whether a
 * session's answers belong to this copy.
 */
#include "deck_tool/merge/merge_copy.h"

#include <limits>
#include <utility>

#include "deck_tool/log/deck_log.h"
#include "records/answer_recovery.h"

namespace vantro::deck {

namespace {

// Stands for a time that is missing or cannot be read; no real time sorts before it.
constexpr std::int64_t kEarliest = std::numeric_limits<std::int64_t>::min();

bool timed(LogKind kind) {
  return kind == LogKind::answer || kind == LogKind::change || kind == LogKind::saved ||
         kind == LogKind::discarded || kind == LogKind::elsewhere;
}

std::int64_t seconds_of(std::string_view time) {
  const std::optional<LogTime> parsed = parse_log_time(time, 0);
  return parsed ? parsed->utc : kEarliest;
}

void read_line(CopyLog& log, const LogLine& line, std::string_view text,
               std::set<AnswerKey>& seen) {
  if (timed(line.kind)) {
    const std::int64_t at = seconds_of(line.time);
    // Moves forward only, so times 100 and then 90 leave it at 100.
    if (at > log.last_time) log.last_time = at;
  }
  const bool names_card = line.kind == LogKind::card || line.kind == LogKind::removed ||
                          line.kind == LogKind::answer || line.kind == LogKind::change;
  // Keeps next_free above every identity a line names, removed ones included: a line for card 7
  // raises it to at least 8.
  if (names_card && line.card >= log.next_free) log.next_free = line.card + 1;
  switch (line.kind) {
    case LogKind::card:
      // The first line for a card stays its birth, while texts_seen collects the fingerprint of
      // each one. A card line after a removal cancels the removal.
      log.births.try_emplace(line.card, CardBirth{line.line, line.fingerprint});
      log.texts_seen[line.card].push_back(line.fingerprint);
      log.removed_after.erase(line.card);
      break;
    case LogKind::removed:
      // A removal is not among the timed kinds, so it is dated by the latest time read before it.
      log.removed_after[line.card] = log.last_time;
      break;
    case LogKind::answer:
    case LogKind::change: {
      AnswerKey key{std::string(line.session), line.sequence};
      // When a session and sequence come up again, the first line wins and the later one adds no
      // answer.
      if (!seen.insert(key).second) break;
      log.answers.push_back({std::move(key), line.card, seconds_of(line.time), line.before,
                             line.after, std::string(text)});
      break;
    }
    case LogKind::saved:
      log.saved.emplace(line.session);
      break;
    case LogKind::discarded:
      log.discarded.emplace(line.session);
      break;
    case LogKind::elsewhere:
      log.elsewhere.emplace(line.session, line.file);
      break;
    case LogKind::header:
      break;
  }
}

}  // namespace

// Without a removal on record the bound is the latest time the log speaks of.
std::int64_t CopyLog::removal_bound(std::uint32_t id) const {
  const auto removal = removed_after.find(id);
  return removal != removed_after.end() ? removal->second : last_time;
}

CopyLog read_copy_log(std::string_view bytes) {
  CopyLog log;
  log.reading = read_review_log(bytes);
  if (!log.reading.ours) return log;
  log.found = true;
  log.deck = log.reading.deck;
  log.last_time = kEarliest;
  std::set<AnswerKey> seen;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) break;  // cut short: no line of the log
    const std::string_view text = bytes.substr(at, end - at);
    at = end + 1;
    // Stored before parsing, so that a line that cannot be parsed is still carried into a merged
    // log based on this one.
    log.lines.emplace_back(text);
    if (const std::optional<LogLine> line = parse_log_line(text)) read_line(log, *line, text, seen);
  }
  return log;
}

DeckCopy make_copy(std::string name, HistoryReading deck, CopyLog log) {
  DeckCopy copy;
  copy.name = std::move(name);
  copy.deck = std::move(deck);
  for (const TextRecord& text : copy.deck.texts) copy.fingerprints.push_back(fingerprint_of(text));
  copy.ids.resize(copy.fingerprints.size());
  if (log.found) {
    const DeckMatching matching =
        match_deck(log.reading.cards, copy.fingerprints, log.reading.next_card);
    for (std::size_t i = 0; i < matching.cards.size(); ++i) {
      copy.all_ids.push_back(matching.cards[i].id);
      // A card the log has not seen gets an identity in all_ids only; its entry in ids stays
      // empty, which marks it as unknown to the log.
      if (matching.cards[i].kind != CardMatchKind::added) copy.ids[i] = matching.cards[i].id;
    }
    copy.brought_back =
        recover_answers(log.reading.open_sessions, copy.all_ids, copy.deck.headers).brought_back;
  }
  // Comes last, because the matching and the recovery above still read from `log`.
  copy.log = std::move(log);
  return copy;
}

// A session with no end on record counts as well; only one discarded or gone to another deck does
// not.
bool counts(const CopyLog& own, std::string_view session) {
  return !own.discarded.contains(session) && !own.elsewhere.contains(session);
}

}  // namespace vantro::deck
