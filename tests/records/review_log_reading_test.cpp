// A review log read at a load: which sessions are still open, each change once, a torn last
// line left out, and what recovery gives each card back.
#include "records/review_log_reading.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "records/answer_recovery.h"

namespace vantro {
namespace {

std::string header() {
  LogLine line;
  line.kind = LogKind::header;
  line.version = kReviewLogVersion;
  line.deck = "d0d0d0d0d0d0d0d0d0d0d0d0d0d0d0d0";
  return format_log_line(line);
}

std::string card(std::uint32_t id, int on_line, std::uint64_t texts = 7) {
  LogLine line;
  line.kind = LogKind::card;
  line.card = id;
  line.line = on_line;
  line.fingerprint = {{texts, texts, texts}};
  line.how = "new";
  return format_log_line(line);
}

std::string answer(std::string_view session, std::uint32_t sequence, std::uint32_t id,
                   CardHistory before, CardHistory after) {
  LogLine line;
  line.kind = LogKind::answer;
  line.session = session;
  line.sequence = sequence;
  line.time = "2027-01-03T10:00:00+09:00";
  line.card = id;
  line.where = "drill-J";
  line.flip = "manual";
  line.result = "forward";
  line.before = before;
  line.after = after;
  line.seconds = 3;
  return format_log_line(line);
}

std::string end(LogKind kind, std::string_view session) {
  LogLine line;
  line.kind = kind;
  line.session = session;
  line.time = "2027-01-03T10:00:00+09:00";
  line.file = "VANTRO.HST.20270103-1000";
  return format_log_line(line);
}

constexpr CardHistory kNew{1, 2, 0, 8000};
constexpr CardHistory kOnce{3, 2, 1, 300000};
constexpr CardHistory kTwice{4, 1, 2, 300001};

TEST(ReviewLogReading, OnlySessionsThatEndedWithoutASaveOrABreakStayOpen) {
  const std::string log = header() + card(1, 1) + card(2, 2) + answer("saved", 1, 1, kNew, kOnce) +
                          end(LogKind::saved, "saved") + answer("broken", 1, 1, kOnce, kTwice) +
                          end(LogKind::discarded, "broken") + answer("beside", 1, 2, kNew, kOnce) +
                          end(LogKind::elsewhere, "beside") +
                          answer("killed", 1, 1, kOnce, kTwice) +
                          answer("killed", 2, 2, kNew, kOnce) +
                          // A write retried after a failure: the same change once more.
                          answer("killed", 2, 2, kNew, kOnce);
  const ReviewLogReading reading = read_review_log(log);
  ASSERT_TRUE(reading.ours);
  EXPECT_EQ(reading.deck, "d0d0d0d0d0d0d0d0d0d0d0d0d0d0d0d0");
  ASSERT_EQ(reading.open_sessions.size(), 1U);
  EXPECT_EQ(reading.open_sessions[0].id, "killed");
  ASSERT_EQ(reading.open_sessions[0].changes.size(), 2U);
  EXPECT_EQ(reading.open_sessions[0].changes[1].card, 2U);
  EXPECT_EQ(reading.answers, 5U);
  EXPECT_EQ(reading.cards.size(), 2U);
  EXPECT_EQ(reading.next_card, 3U);
  EXPECT_FALSE(reading.torn);
  EXPECT_EQ(reading.damaged, 0);
}

TEST(ReviewLogReading, ATornLastLineIsLeftOutAndSaidAndADamagedOneIsSkipped) {
  const std::string last = answer("s", 2, 1, kOnce, kTwice);
  std::string damaged = answer("s", 3, 1, kOnce, kTwice);
  damaged[10] = 'X';
  const std::string whole = header() + card(1, 1) + answer("s", 1, 1, kNew, kOnce) + damaged;
  for (std::size_t cut = 1; cut < last.size(); ++cut) {
    const ReviewLogReading reading = read_review_log(whole + last.substr(0, cut));
    EXPECT_EQ(reading.torn, cut < last.size()) << cut;
    EXPECT_FALSE(reading.ends_line);
    EXPECT_EQ(reading.damaged, 1);
    ASSERT_EQ(reading.open_sessions.size(), 1U);
    EXPECT_EQ(reading.open_sessions[0].changes.size(), 1U) << cut;
  }
  const ReviewLogReading reading = read_review_log(whole + last);
  EXPECT_FALSE(reading.torn);
  EXPECT_TRUE(reading.ends_line);
  EXPECT_EQ(reading.open_sessions[0].changes.size(), 2U);
}

TEST(ReviewLogReading, AFileThatIsNoLogOfOursIsNotRead) {
  for (const std::string& bytes :
       {std::string("hello\n"), std::string("vantro-review-log\t1\n"), card(1, 1) + header()}) {
    EXPECT_FALSE(read_review_log(bytes).ours) << bytes;
  }
}

// A crash while the log was being begun: what is there is the start of its first line. It is
// begun again after it, and that log is read as a whole one.
TEST(ReviewLogReading, ALogCutShortInItsFirstLineIsBegunAgain) {
  const std::string first = header();
  for (std::size_t cut = 1; cut < first.size(); ++cut) {
    const std::string piece = first.substr(0, cut);
    const ReviewLogReading alone = read_review_log(piece);
    EXPECT_FALSE(alone.ours) << piece;
    EXPECT_TRUE(alone.torn_header) << piece;
    const ReviewLogReading again = read_review_log(piece + "\n" + first + card(1, 1));
    EXPECT_TRUE(again.ours) << piece;
    EXPECT_EQ(again.cards.size(), 1U) << piece;
  }
  EXPECT_FALSE(read_review_log("my notes").torn_header);
}

TEST(ReviewLogReading, RemovedCardsAreForgottenAndTheirIdentitiesNeverGivenAgain) {
  LogLine removed;
  removed.kind = LogKind::removed;
  removed.card = 5;
  const ReviewLogReading reading =
      read_review_log(header() + card(1, 1) + card(5, 2) + format_log_line(removed));
  ASSERT_EQ(reading.cards.size(), 1U);
  EXPECT_EQ(reading.cards[0].id, 1U);
  EXPECT_EQ(reading.next_card, 6U);
}

HeaderRecord header_of(std::uint16_t number, CardHistory history) {
  return {number, history.date_stamp, history.review_count, history.level, history.marker};
}

TEST(AnswerRecovery, ACardGetsItsLoggedHistoryOnlyFromTheStateItsFirstChangeFound) {
  struct Case {
    const char* name;
    CardHistory in_file;
    CardHistory expected;
    int brought_back;
    int changed_since;
  };
  // Card 1 was answered twice by two sessions that never saved (the second had brought the
  // first back).
  const Case cases[] = {
      {"neither in the file", kNew, kTwice, 1, 0},
      {"both in the file (the save's mark was lost)", kTwice, kTwice, 0, 0},
      {"the first in the file", kOnce, kTwice, 1, 0},
      {"written by another program since", {5, 2, 9, 310000}, {5, 2, 9, 310000}, 0, 1},
  };
  std::vector<OpenSession> sessions = {{"a", {{1, kNew, kOnce}}}, {"b", {{1, kOnce, kTwice}}}};
  for (const Case& c : cases) {
    // Card number 0 is card 1; card number 1 (card 2) was never answered.
    std::vector<HeaderRecord> headers = {header_of(1, kNew), header_of(0, c.in_file)};
    const Recovery recovery = recover_answers(sessions, {1, 2}, headers);
    EXPECT_EQ(history_of(headers[1]), c.expected) << c.name;
    EXPECT_EQ(history_of(headers[0]), kNew) << c.name;
    EXPECT_EQ(recovery.brought_back, c.brought_back) << c.name;
    EXPECT_EQ(recovery.changed_since, c.changed_since) << c.name;
  }
  // A card the deck no longer has is passed over.
  std::vector<HeaderRecord> headers = {header_of(0, kNew)};
  EXPECT_EQ(recover_answers(sessions, {9}, headers).brought_back, 0);
  EXPECT_EQ(history_of(headers[0]), kNew);
}

// Ten years of study: 5000 cards, 100 answers each, in sessions of 50 answers, all saved but
// the last.
TEST(ReviewLogReading, ATenYearLogIsReadWhole) {
  std::string log = header();
  for (std::uint32_t id = 1; id <= 5000; ++id) log += card(id, static_cast<int>(id), id);
  const std::string one = answer("0123456789abcdef", 1, 1, kNew, kOnce);
  log.reserve(log.size() + 500001 * (one.size() + 2));
  std::uint32_t sequence = 0;
  int session = 0;
  char name[17];
  std::snprintf(name, sizeof name, "%016x", session);
  for (int i = 0; i < 500000; ++i) {
    const auto id = static_cast<std::uint32_t>(i % 5000 + 1);
    log += answer(name, ++sequence, id, kNew, kOnce);
    if (sequence == 50 && i + 1 < 500000) {
      log += end(LogKind::saved, name);
      sequence = 0;
      std::snprintf(name, sizeof name, "%016x", ++session);
    }
  }
  const auto start = std::chrono::steady_clock::now();
  const ReviewLogReading reading = read_review_log(log);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(reading.answers, 500000U);
  EXPECT_EQ(reading.cards.size(), 5000U);
  ASSERT_EQ(reading.open_sessions.size(), 1U);
  EXPECT_EQ(reading.open_sessions[0].changes.size(), 50U);
  // Told, not judged: a busy machine may take longer.
  std::printf(
      "ten-year log: %zu bytes read in %lld ms\n", log.size(),
      static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
}

}  // namespace
}  // namespace vantro
