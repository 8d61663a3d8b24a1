// The merge of two copies of one deck, card by card: which copy a card's history comes from, its
// review count, its texts, cards only one copy has, and copies without a review log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/deck_tool/merge_support.h"

namespace vantro::deck::test {
namespace {

// Builds two copies of a small deck, changes each in its own way, merges them and compares the
// cards, the number of conflicts and the answers in the merged log with what is expected. The
// table-driven test starts both copies from common(), so they share one logged answer, and then
// merges the result again with each copy. The tests after it cover the wording of a conflict and
// decks where one log or both are absent. Times are offsets from this constant, and their order
// decides which answer counts as the later one.
constexpr std::int64_t kT = kNow - 86400;  // the day before the merge

const std::string kDeck = card_line(kNewCard, "", "一", "one") +
                          card_line(kNewCard, "", "二", "two") +
                          card_line(kNewCard, "", "三", "three");

// Both copies begin as one deck, whose log has one answer to card one, saved.
Copy common() {
  Copy copy = Copy::logged(kDeck);
  copy.answer("s0", 1, 0, 2, kT);
  copy.end(LogKind::saved, "s0", kT + 10);
  return copy;
}

// A line of the deck: level, reviews and English.
struct Card {
  int level;
  int reviews;
  std::string english;
  friend bool operator==(const Card&, const Card&) = default;
  // GoogleTest finds this by argument-dependent lookup and prints a failed comparison as, say, L2
  // T2 one.
  friend void PrintTo(const Card& c, std::ostream* os) {
    *os << "L" << c.level << " T" << c.reviews << " " << c.english;
  }
};

// Keeps the order of the deck's lines, so comparing two of these lists checks where each card
// stands as well as its contents.
std::vector<Card> cards_of(const std::string& deck) {
  std::vector<Card> out;
  const HistoryReading r = read_history(deck, HistoryScan::until_refused);
  for (std::size_t i = 0; i < r.headers.size(); ++i) {
    out.push_back(
        {r.headers[i].level, r.headers[i].review_count, std::string(item_text(r.texts[i].item3))});
  }
  return out;
}

void replace_english(Copy& copy, const std::string& from, const std::string& to) {
  // The brackets make the match a whole field, and the 2 added to the length covers them. The text
  // must be in the deck: otherwise find gives npos and replace throws. Only the deck changes, not
  // the log.
  copy.deck.replace(copy.deck.find("[" + from + "]"), from.size() + 2, "[" + to + "]");
}

struct RuleCase {
  const char* name;
  // Plain function pointers, so the lambdas in the table cannot capture anything.
  void (*change_a)(Copy&);
  void (*change_b)(Copy&);
  std::vector<Card> expected;
  int conflicts;
};

const RuleCase kRules[] = {
    {"both studied: the later answer's level, every review counted",
     [](Copy& a) {
       a.answer("sa", 1, 0, 3, kT + 100);
       a.end(LogKind::saved, "sa", kT + 110);
     },
     [](Copy& b) {
       // Card one has two reviews from the common start, and one more from each side makes four.
       // Level 5 wins because kT + 200 is later than kT + 100.
       b.answer("sb", 1, 0, 5, kT + 200);
       b.end(LogKind::saved, "sb", kT + 210);
     },
     {{5, 4, "one"}, {1, 1, "two"}, {1, 1, "three"}},
     0},
    {"the earlier copy named second changes nothing of A's later study",
     [](Copy& a) {
       a.answer("sa", 1, 1, 4, kT + 300);
       a.end(LogKind::saved, "sa", kT + 310);
     },
     [](Copy& b) {
       b.answer("sb", 1, 1, 2, kT + 200);
       b.end(LogKind::saved, "sb", kT + 210);
     },
     {{2, 2, "one"}, {4, 3, "two"}, {1, 1, "three"}},
     0},
    {"one studied: its history",
     [](Copy&) {},
     [](Copy& b) {
       b.answer("sb", 1, 2, 3, kT + 200);
       b.end(LogKind::saved, "sb", kT + 210);
     },
     {{2, 2, "one"}, {1, 1, "two"}, {3, 2, "three"}},
     0},
    {"edited on one side, studied on the other: the edit and the study",
     [](Copy& a) {
       a.answer("sa", 1, 2, 3, kT + 100);
       a.end(LogKind::saved, "sa", kT + 110);
     },
     [](Copy& b) {
       replace_english(b, "three", "thrice");
       b.identity_of(0);  // a load learns of the edit
     },
     {{2, 2, "one"}, {1, 1, "two"}, {3, 2, "thrice"}},
     0},
    {"edited on both sides: A's texts, B's in the report",
     [](Copy& a) {
       replace_english(a, "two", "deux");
       a.identity_of(0);
     },
     [](Copy& b) {
       replace_english(b, "two", "zwei");
       b.identity_of(0);
     },
     {{2, 2, "one"}, {1, 1, "deux"}, {1, 1, "three"}},
     1},
    {"removed on one side and not studied since: left out",
     [](Copy&) {},
     [](Copy& b) {
       b.deck = card_line(kNewCard, "", "一", "one") + card_line(kNewCard, "", "三", "three");
       // The rebuilt line begins with a new card's header, so it is overwritten with the state the
       // shared answer at kT left. Card one then differs in nothing from A's.
       b.deck.replace(0, kNewCard.size(),
                      "M[2]T[  2]L[2]D[" + std::to_string(date_stamp_at(kT)) + "]");
       b.identity_of(0);
       b.answer("sb", 1, 1, 2, kT + 200);
       b.end(LogKind::saved, "sb", kT + 210);
     },
     {{2, 2, "one"}, {2, 2, "three"}},
     0},
    {"removed on one side, studied on the other since: kept and reported",
     [](Copy& a) {
       a.answer("sa", 1, 1, 4, kT + 500);
       a.end(LogKind::saved, "sa", kT + 510);
     },
     [](Copy& b) {
       // Drops the first line of the new deck, then puts the studied first line of common() in
       // place of card two's, leaving cards one and three.
       b.deck = kDeck.substr(kDeck.find("\r\n") + 2);
       b.deck = common().deck.substr(0, common().deck.find("\r\n") + 2) +
                b.deck.substr(b.deck.find("\r\n") + 2);
       b.identity_of(0);
       // A session without answers, saved at kT + 300. A's answer to card two at kT + 500 is later
       // than anything in B's log.
       b.end(LogKind::saved, "sx", kT + 300);
     },
     {{2, 2, "one"}, {4, 2, "two"}, {1, 1, "three"}},
     1},
    {"added on both sides: the same card once, different ones each",
     [](Copy& a) {
       a.deck += card_line(kNewCard, "", "四", "four") + card_line(kNewCard, "", "五", "five");
     },
     [](Copy& b) {
       // "four" stands at different lines in the two copies and must still come out once. A's
       // additions come first, then the one only B has.
       b.deck += card_line(kNewCard, "", "六", "six") + card_line(kNewCard, "", "四", "four");
     },
     {{2, 2, "one"}, {1, 1, "two"}, {1, 1, "three"}, {1, 1, "four"}, {1, 1, "five"}, {1, 1, "six"}},
     0},
};

class MergeRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(MergeRules, EachCardAsTheRulesSay) {
  const RuleCase& rule = GetParam();
  Copy a = common();
  Copy b = common();
  rule.change_a(a);
  rule.change_b(b);
  const MergeResult result = merged(a, b);
  EXPECT_EQ(cards_of(result.deck), rule.expected) << rule.name;
  EXPECT_EQ(static_cast<int>(result.conflicts.size()), rule.conflicts) << rule.name;
  // Every answer of either log once, and a second merge with either copy changes nothing.
  ASSERT_TRUE(result.log);
  std::map<AnswerKey, int> expected = answer_keys(*a.log);
  // Set to 1, not added up: the answer of session s0 is in both logs and must appear once.
  for (const auto& [key, count] : answer_keys(*b.log)) expected[key] = 1;
  EXPECT_EQ(answer_keys(*result.log), expected) << rule.name;
  const Copy once = as_copy(result);
  // Against B the whole deck and the log must stay identical; against A only the cards are
  // compared.
  EXPECT_EQ(merged(once, b).deck, result.deck) << rule.name;
  EXPECT_EQ(merged(once, b).log, result.log) << rule.name;
  EXPECT_EQ(cards_of(merged(once, a).deck), rule.expected) << rule.name;
}

INSTANTIATE_TEST_SUITE_P(Merge, MergeRules, ::testing::ValuesIn(kRules),
                         [](const ::testing::TestParamInfo<RuleCase>& param) {
                           // The index serves as the name because GoogleTest refuses the spaces
                           // and punctuation of the rule names.
                           return "case" + std::to_string(param.index);
                         });

TEST(Merge, TheConflictLineNamesBothTextsAndAKeepsItsOwn) {
  Copy a = common();
  Copy b = common();
  replace_english(a, "two", "deux");
  replace_english(b, "two", "zwei");
  const MergeResult result = merged(a, b);
  ASSERT_EQ(result.conflicts.size(), 1U);
  EXPECT_NE(result.conflicts[0].find("A:2 and B:2"), std::string::npos) << result.conflicts[0];
  // The Japanese is looked for as written here, while a search in the deck itself goes through
  // cp932().
  EXPECT_NE(result.conflicts[0].find("[][二][deux]"), std::string::npos) << result.conflicts[0];
  EXPECT_NE(result.conflicts[0].find("[][二][zwei]"), std::string::npos) << result.conflicts[0];
}

TEST(Merge, WithoutALogOnOneSideTheLargerCountIsTakenAndSaid) {
  Copy a = common();
  a.answer("sa", 1, 1, 3, kT + 100);
  a.end(LogKind::saved, "sa", kT + 110);
  Copy b{common().deck, std::nullopt};
  // The last match is card three's. The new text has the same 10 characters, so the line keeps its
  // layout, and the date after it stays as it was.
  b.deck.replace(b.deck.rfind("T[  1]L[1]"), 10, "T[  7]L[5]");  // card three, studied unlogged
  const MergeResult result = merged(a, b);
  // Three by B's history, which has more reviews on the same last review; two by A's, counts the
  // larger of the two either way.
  EXPECT_EQ(cards_of(result.deck),
            (std::vector<Card>{{2, 2, "one"}, {3, 2, "two"}, {5, 7, "three"}}));
  // Cards two (2 against 1) and three (1 against 7); card one has two reviews in both copies and
  // is not counted.
  EXPECT_EQ(result.counts.larger_count, 2);
  // The log of A goes on, with its answers.
  ASSERT_TRUE(result.log);
  EXPECT_EQ(answer_keys(*result.log), answer_keys(*a.log));
}

TEST(Merge, WithoutLogsCardsAreMatchedByLineAndTextsAndNoLogIsMade) {
  Copy a{kDeck, std::nullopt};
  Copy b{kDeck, std::nullopt};
  replace_english(b, "two", "twice");  // same line, same Japanese: the same card, edited
  b.deck += card_line(kNewCard, "", "零", "zero");
  const MergeResult result = merged(a, b);
  EXPECT_FALSE(result.log);
  EXPECT_EQ(result.counts.in_both, 3);
  EXPECT_EQ(result.counts.only_b, 1);
}

TEST(Merge, TwoDifferentCardsOnOneLineAreNeverOne) {
  Copy a{kDeck, std::nullopt};
  Copy b{kDeck, std::nullopt};
  replace_english(b, "two", "deux");
  b.deck.replace(b.deck.find(cp932("二")), cp932("二").size(), cp932("双"));
  const MergeResult result = merged(a, b);
  EXPECT_EQ(result.counts.in_both, 2);
  EXPECT_EQ(cards_of(result.deck).size(), 4U);
}

}  // namespace
}  // namespace vantro::deck::test
