#pragma once
// A deck's review log written line by line as the drill programs write it, for the deck tool's
// readers of it: the cards of a deck given identities 1, 2, 3 ... by their lines, and answers
// in sessions that end saved, discarded or not at all.

#include <string>
#include <string_view>

#include "card_format/history_rules.h"
#include "records/card_identity.h"
#include "records/review_log_line.h"
#include "tests/deck_tool/deck_support.h"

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
  explicit LogFixture(std::string_view deck_bytes,
                      std::string_view deck_identity = "0123456789abcdef0123456789abcdef") {
    LogLine header;
    header.kind = LogKind::header;
    header.version = kReviewLogVersion;
    header.deck = deck_identity;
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

// Four cards: apple and book and cat new to the log's first day, dog studied before the log.
inline std::string small_deck() {
  return card_line(kNewCard, "", "りんご", "apple") + card_line(kNewCard, "", "本", "book") +
         card_line(kNewCard, "", "猫", "cat") +
         card_line("M[2]T[  3]L[4]D[ 9000]", "", "犬", "dog");
}

inline std::string small_log(std::string_view deck_identity = "0123456789abcdef0123456789abcdef") {
  LogFixture log(small_deck(), deck_identity);
  log.answer({1, "2026-12-01T10:00:00+09:00", "drill-J", "forward", 1, 2, 8000, 5});
  log.answer({2, "2026-12-01T10:01:00+09:00", "drill-J", "forward", 1, 1, 8000, 9});
  log.answer({3, "2026-12-01T10:02:00+09:00", "drill-J", "forward", 1, 1, 8000, 7});
  log.answer({4, "2026-12-01T10:03:00+09:00", "drill-J", "forward", 4, 4, 9000, 3});
  log.answer({1, "2026-12-01T10:05:00+09:00", "drill-E", "back", 2, 2, 8024, 2});
  log.answer({2, "2026-12-02T10:00:00+09:00", "drill-J", "forward", 1, 3, 8024, 4});
  log.answer({3, "2026-12-02T10:01:00+09:00", "challenge", "right", 1, 1, 8024, 6});
  log.answer({1, "2026-12-03T10:00:00+09:00", "drill-J", "forward", 2, 3, 8048, 1});
  log.answer({4, "2026-12-05T10:00:00+09:00", "drill-J", "forward", 4, 3, 9024, 2});
  log.answer({1, "2026-12-10T10:00:00+09:00", "drill-J", "forward", 3, 1, 8100, 8});
  log.answer({1, "2026-12-10T10:02:00+09:00", "diagnosis", "wrong", 1, 1, 8200, -1});
  log.end(LogKind::saved, "s1");
  // Left with the break key, and saved in another deck: none of this deck's answers.
  log.answer({2, "2026-12-04T10:00:00+09:00", "drill-J", "forward", 3, 1, 8048, 3}, "s2");
  log.end(LogKind::discarded, "s2");
  log.answer({1, "2026-12-05T10:00:00+09:00", "drill-J", "forward", 3, 4, 8048, 3}, "s3");
  log.end(LogKind::elsewhere, "s3", "VANTRO2.HST");
  // A session whose save never came: its answers are the deck's once the next load brings
  // them back.
  log.answer({4, "2026-12-12T10:00:00+09:00", "drill-J", "forward", 3, 5, 9048, 4}, "s4");
  return log.bytes;
}

// The cards of small_deck() as its log leaves them, and egg, added since and reviewed in the
// old way.
inline std::string studied_deck(const std::string& apple_english = "apple") {
  return card_line("M[2]T[  6]L[1]D[324200]", "", "りんご", apple_english) +
         card_line("M[2]T[  3]L[3]D[324000]", "", "本", "book") +
         card_line("M[2]T[  3]L[1]D[324000]", "", "猫", "cat") +
         card_line("M[2]T[  6]L[5]D[324300]", "", "犬", "dog") +
         card_line("M[2]T[  2]L[2]D[324000]", "", "卵", "egg");
}

}  // namespace vantro::deck::test
