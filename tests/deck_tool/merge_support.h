#pragma once
// What the merge's tests share: small decks and review logs written as the drill writes them,
// a copy of a deck studied in a session of its own, and the merge of two copies as values.

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "card_format/history_line.h"
#include "card_format/history_rules.h"
#include "deck_tool/merge/deck_merge.h"
#include "deck_tool/merge/merge_copy.h"
#include "platform/civil_date.h"
#include "records/card_identity.h"
#include "records/date_stamp.h"
#include "records/log_identities.h"
#include "records/review_log_line.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck::test {

// "2026-12-20T14:00:00+00:00" and on, a second a step: the log's times, in UTC.
inline std::string log_time(std::int64_t seconds) {
  const std::int64_t day = seconds / 86400;
  const std::int64_t in_day = seconds % 86400;
  const CivilDate date = civil_date(day);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d+00:00", date.year, date.month,
                date.day, static_cast<int>(in_day / 3600), static_cast<int>(in_day / 60 % 60),
                static_cast<int>(in_day % 60));
  return text;
}

// A copy of a deck and its log, as text, changed the way the drill and an editor change them.
struct Copy {
  std::string deck;  // CP932 history file
  std::optional<std::string> log;

  HistoryReading reading() const { return read_history(deck, HistoryScan::until_refused); }

  // A log begun for the deck as it is: its header and a card line for each card.
  static Copy logged(const std::string& deck, const std::string& identity = "d0") {
    Copy copy{deck, std::nullopt};
    std::vector<CardFingerprint> cards;
    for (const TextRecord& text : copy.reading().texts) cards.push_back(fingerprint_of(text));
    LogLine header;
    header.kind = LogKind::header;
    header.version = kReviewLogVersion;
    header.deck = identity;
    copy.log = format_log_line(header) + identity_lines(match_deck({}, cards, 1), cards);
    return copy;
  }

  // Card `line` (from 0) answered in `session` at `seconds`: its level set, one review more, the
  // date stamp of that hour; in the log always, in the deck unless `in_deck` is false.
  void answer(const std::string& session, std::uint32_t sequence, std::size_t line, int level,
              std::int64_t seconds, bool in_deck = true) {
    HistoryReading r = reading();
    HeaderRecord& h = r.headers.at(line);
    LogLine out;
    out.kind = LogKind::answer;
    out.session = session;
    out.sequence = sequence;
    const std::string time = log_time(seconds);
    out.time = time;
    out.card = identity_of(line);
    out.where = "drill-J";
    out.flip = "manual";
    out.result = "forward";
    out.before = {h.level, h.marker, h.review_count, h.date_stamp};
    h.level = static_cast<std::uint8_t>(level);
    h.review_count = static_cast<std::uint16_t>(h.review_count + 1);
    h.date_stamp = date_stamp_at(seconds);
    out.after = {h.level, h.marker, h.review_count, h.date_stamp};
    out.seconds = 3;
    *log += format_log_line(out);
    if (in_deck) set_deck(r);
  }

  void end(LogKind kind, const std::string& session, std::int64_t seconds,
           const std::string& file = {}) {
    LogLine out;
    out.kind = kind;
    out.session = session;
    const std::string time = log_time(seconds);
    out.time = time;
    out.file = file;
    *log += format_log_line(out);
  }

  // The card's identity as the log matches the deck now, writing what the log must learn of
  // the deck's cards first, as a load does.
  std::uint32_t identity_of(std::size_t line) {
    const ReviewLogReading known = read_review_log(*log);
    std::vector<CardFingerprint> cards;
    for (const TextRecord& text : reading().texts) cards.push_back(fingerprint_of(text));
    const DeckMatching matching = match_deck(known.cards, cards, known.next_card);
    *log += identity_lines(matching, cards);
    return matching.cards.at(line).id;
  }

  void set_deck(const HistoryReading& r) {
    deck.clear();
    for (std::size_t i = 0; i < r.headers.size(); ++i) {
      deck += format_history_line(r.headers[i], r.texts[i]);
    }
  }
};

inline DeckCopy copy_of(const Copy& copy, const std::string& name) {
  return make_copy(name, copy.reading(), copy.log ? read_copy_log(*copy.log) : CopyLog{});
}

inline MergeResult merged(const Copy& a, const Copy& b) {
  return merge_decks(copy_of(a, "A"), copy_of(b, "B"), kNow);
}

// The merge's deck and log as a copy, to merge again.
inline Copy as_copy(const MergeResult& result) { return {result.deck, result.log}; }

// The deck's lines, without their CR LF.
inline std::vector<std::string> deck_lines(const std::string& deck) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < deck.size();) {
    const std::size_t end = deck.find("\r\n", at);
    out.push_back(deck.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

// Each answer's identity in the log, with how often it is there.
inline std::map<AnswerKey, int> answer_keys(const std::string& log) {
  std::map<AnswerKey, int> out;
  for (std::size_t at = 0; at < log.size();) {
    const std::size_t end = log.find('\n', at);
    const std::optional<LogLine> line = parse_log_line(std::string_view(log).substr(at, end - at));
    at = end + 1;
    if (line && (line->kind == LogKind::answer || line->kind == LogKind::change)) {
      ++out[{std::string(line->session), line->sequence}];
    }
  }
  return out;
}

}  // namespace vantro::deck::test
