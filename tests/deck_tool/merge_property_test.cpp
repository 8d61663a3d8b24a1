// Random pairs of copies of one deck, each studied in sessions of its own (saved, left with the
// break key, or cut off before their save), merged: every answer of both logs is in the merged
// log once, merging again changes nothing, and the order the copies are named in does not
// change the cards nor the answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>

#include "tests/deck_tool/merge_support.h"

namespace vantro::deck::test {
namespace {

Copy starting_deck(std::mt19937& random) {
  std::string deck;
  const int cards = 5 + static_cast<int>(random() % 20);
  for (int i = 0; i < cards; ++i) {
    deck += card_line(kNewCard, "", "語" + std::to_string(i), "word" + std::to_string(i));
  }
  return Copy::logged(deck);
}

// Each answer that stays in its copy (not left with the break key): its card's English, when it
// was given and the level it gave.
struct Studied {
  std::string english;
  std::int64_t time;
  int level;
};
using StudyBook = std::map<AnswerKey, Studied>;

// A few sessions of random answers, two seconds apart at least, so that the copies, started an
// odd second apart, never answer at the same second.
void study(Copy& copy, std::mt19937& random, const std::string& side, std::int64_t& clock,
           StudyBook& book, bool last = true) {
  const int sessions = static_cast<int>(random() % 4);
  const std::size_t cards = copy.reading().headers.size();
  for (int s = 0; s < sessions; ++s) {
    const std::string session = side + std::to_string(s) + "-" + std::to_string(random() % 1000);
    // 0: cut off, which only the last can be (the next load brings it back), 1: the break key,
    // else saved.
    const int ending = std::max(static_cast<int>(random() % 6), s + 1 < sessions || !last ? 1 : 0);
    const int answers = 1 + static_cast<int>(random() % 6);
    const std::string before = copy.deck;
    for (int k = 1; k <= answers; ++k) {
      clock += 2 * (1 + static_cast<std::int64_t>(random() % 2500));
      const std::size_t line = random() % cards;
      const int level = 1 + static_cast<int>(random() % 6);
      copy.answer(session, static_cast<std::uint32_t>(k), line, level, clock);
      const std::string english(item_text(copy.reading().texts[line].item3));
      if (ending != 1) book[{session, static_cast<std::uint32_t>(k)}] = {english, clock, level};
    }
    // A session cut off or left with the break key never wrote its deck.
    if (ending < 2) copy.deck = before;
    if (ending == 1) copy.end(LogKind::discarded, session, clock + 1);
    if (ending >= 2) copy.end(LogKind::saved, session, clock + 1);
  }
}

// Every card as the answers of both copies make it: one review more for each, the level of the
// latest.
void expect_every_answer_counted(const std::string& deck, const StudyBook& book, unsigned seed) {
  std::map<std::string, std::pair<int, const Studied*>> expected;
  for (const auto& [key, studied] : book) {
    auto& [reviews, latest] = expected[studied.english];
    ++reviews;
    if (latest == nullptr || studied.time > latest->time) latest = &studied;
  }
  const HistoryReading r = read_history(deck, HistoryScan::until_refused);
  for (std::size_t i = 0; i < r.headers.size(); ++i) {
    const auto found = expected.find(std::string(item_text(r.texts[i].item3)));
    if (found == expected.end()) {
      EXPECT_EQ(r.headers[i].review_count, 1) << "seed " << seed << " line " << i + 1;
      continue;
    }
    EXPECT_EQ(r.headers[i].review_count, 1 + found->second.first) << "seed " << seed;
    EXPECT_EQ(r.headers[i].level, found->second.second->level) << "seed " << seed;
  }
}

using CardState = std::tuple<std::string, int, int, int, std::uint32_t>;

std::multiset<CardState> card_states(const std::string& deck) {
  std::multiset<CardState> out;
  const HistoryReading r = read_history(deck, HistoryScan::until_refused);
  for (std::size_t i = 0; i < r.headers.size(); ++i) {
    out.insert({std::string(item_text(r.texts[i].item3)), r.headers[i].level, r.headers[i].marker,
                r.headers[i].review_count, r.headers[i].date_stamp});
  }
  return out;
}

TEST(MergeProperty, EveryAnswerOnceIdempotentAndOrderFree) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::mt19937 random(seed);
    Copy a = starting_deck(random);
    std::int64_t clock = kNow - 30 * 86400;
    StudyBook book;
    study(a, random, "c", clock, book, false);
    Copy b = a;
    std::int64_t clock_b = clock + 1;
    study(a, random, "a", clock, book);
    study(b, random, "b", clock_b, book);

    const MergeResult ab = merged(a, b);
    ASSERT_TRUE(ab.log) << seed;
    std::map<AnswerKey, int> all = answer_keys(*a.log);
    for (const auto& [key, count] : answer_keys(*b.log)) all[key] = 1;
    for (auto& [key, count] : all) count = 1;
    EXPECT_EQ(answer_keys(*ab.log), all) << "seed " << seed;
    expect_every_answer_counted(ab.deck, book, seed);

    const Copy once = as_copy(ab);
    const MergeResult again = merged(once, b);
    EXPECT_EQ(again.deck, ab.deck) << "seed " << seed;
    EXPECT_EQ(again.log, ab.log) << "seed " << seed;
    EXPECT_EQ(card_states(merged(once, a).deck), card_states(ab.deck)) << "seed " << seed;

    const MergeResult ba = merged(b, a);
    EXPECT_EQ(card_states(ba.deck), card_states(ab.deck)) << "seed " << seed;
    EXPECT_EQ(answer_keys(*ba.log), answer_keys(*ab.log)) << "seed " << seed;
    // Nothing the next load would bring back a second time.
    EXPECT_TRUE(read_review_log(*ab.log).open_sessions.empty()) << "seed " << seed;
  }
}

}  // namespace
}  // namespace vantro::deck::test
