#pragma once
// A deck's review log written line by line as the drill programs write it, for the deck tool's
// readers of it: the cards of a deck given identities 1, 2, 3 ... by their lines, and answers
// in sessions that end saved, discarded or not at all.

#include <string>
#include <string_view>

#include "card_format/history_rules.h"
#include "records/card_identity.h"
#include "records/review_log_line.h"

namespace vantro::deck::test {

struct FixtureAnswer {
  std::uint32_t card = 1;
  std::string time;  // as the log writes it: 2026-12-01T10:00:00+09:00
  std::string where = "drill-J";
  std::string result = "forward";
  int level_before = 1;
  int level_after = 1;
  std::uint32_t stamp_before = 8000;  // 8000: never reviewed
  int seconds = 4;
};

class LogFixture {
 public:
  // The header and a card line for each card of the deck's bytes.
  explicit LogFixture(std::string_view deck_bytes) {
    LogLine header;
    header.kind = LogKind::header;
    header.version = kReviewLogVersion;
    header.deck = "0123456789abcdef0123456789abcdef";
    bytes += format_log_line(header);
    const HistoryReading deck = read_history(deck_bytes, HistoryScan::every_line);
    for (std::size_t i = 0; i < deck.texts.size(); ++i) {
      LogLine card;
      card.kind = LogKind::card;
      card.card = static_cast<std::uint32_t>(i + 1);
      card.line = static_cast<int>(i + 1);
      card.fingerprint = fingerprint_of(deck.texts[i]);
      card.how = "new";
      bytes += format_log_line(card);
    }
  }

  void answer(const FixtureAnswer& a, std::string_view session = "s1") {
    LogLine line;
    line.kind = LogKind::answer;
    line.session = session;
    line.sequence = ++sequence_;
    line.time = a.time;
    line.card = a.card;
    line.where = a.where;
    line.flip = a.where.starts_with("drill") ? "manual" : "";
    line.result = a.result;
    line.before = {static_cast<std::uint8_t>(a.level_before), 2, 1, a.stamp_before};
    line.after = {static_cast<std::uint8_t>(a.level_after), 2, 2, a.stamp_before + 24};
    line.seconds = a.seconds;
    bytes += format_log_line(line);
  }

  void end(LogKind kind, std::string_view session = "s1", std::string_view file = {}) {
    LogLine line;
    line.kind = kind;
    line.session = session;
    line.time = "2026-12-20T23:00:00+09:00";
    line.file = file;
    bytes += format_log_line(line);
  }

  std::string bytes;

 private:
  std::uint32_t sequence_ = 0;
};

}  // namespace vantro::deck::test
