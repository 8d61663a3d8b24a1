// A deck matched to the cards its review log knows: lines edited, moved, inserted, removed and
// texts duplicated, and never one card's history passed to another.
#include "records/card_identity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantro {
namespace {

struct Texts {
  std::string item1, item2, item3;
};

CardFingerprint print(const Texts& t) {
  TextRecord record;
  auto put = [](auto& item, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) item[i] = text[i];
  };
  put(record.item1, t.item1);
  put(record.item2, t.item2);
  put(record.item3, t.item3);
  return fingerprint_of(record);
}

constexpr auto same = CardMatchKind::same;
constexpr auto moved = CardMatchKind::moved;
constexpr auto edited = CardMatchKind::edited;
constexpr auto added = CardMatchKind::added;

struct Case {
  const char* name;
  std::vector<Texts> logged;  // cards 1, 2, 3 ... on lines 1, 2, 3 ...
  std::vector<Texts> deck;
  std::vector<CardMatch> expected;
  std::vector<std::uint32_t> removed;
};

const Texts kApple{"n", "りんご", "apple"};
const Texts kBear{"n", "くま", "bear"};
const Texts kCat{"n", "ねこ", "cat"};

TEST(CardIdentity, EachCardOfTheDeckIsTheLoggedCardItSurelyIsAndNoOther) {
  const Case cases[] = {
      {"unchanged", {kApple, kBear}, {kApple, kBear}, {{1, same}, {2, same}}, {}},
      {"lines swapped", {kApple, kBear}, {kBear, kApple}, {{2, moved}, {1, moved}}, {}},
      {"a line inserted above",
       {kApple, kBear},
       {kCat, kApple, kBear},
       {{3, added}, {1, moved}, {2, moved}},
       {}},
      {"a line removed", {kApple, kBear, kCat}, {kApple, kCat}, {{1, same}, {3, moved}}, {2}},
      {"English corrected",
       {kApple, kBear},
       {kApple, {"n", "くま", "bare"}},
       {{1, same}, {2, edited}},
       {}},
      {"Japanese corrected", {kApple}, {{"n", "リンゴ", "apple"}}, {{1, edited}}, {}},
      {"only item 1 changed", {kApple}, {{"名", "りんご", "apple"}}, {{1, edited}}, {}},
      {"a word replaced by another on its line",
       {kApple, kBear},
       {kApple, kCat},
       {{1, same}, {3, added}},
       {2}},
      {"edited and moved is a new card",
       {kApple, kBear},
       {{"n", "くま", "bare"}, kApple},
       {{3, added}, {1, moved}},
       {2}},
      {"duplicated texts keep their lines",
       {kApple, kApple},
       {kApple, kApple},
       {{1, same}, {2, same}},
       {}},
      {"duplicated texts moved cannot be told apart",
       {kApple, kApple, kBear},
       {kBear, kApple, kApple},
       {{3, moved}, {2, same}, {4, added}},
       {1}},
      {"a card copied: the copy is new",
       {kApple, kBear},
       {kApple, kBear, kApple},
       {{1, same}, {2, same}, {3, added}},
       {}},
      {"a card copied above itself",
       {kApple, kBear},
       {kApple, kApple, kBear},
       {{1, same}, {3, added}, {2, moved}},
       {}},
      {"a deck without a log", {}, {kApple, kBear}, {{1, added}, {2, added}}, {}},
      {"every card gone", {kApple, kBear}, {}, {}, {1, 2}},
  };
  for (const Case& c : cases) {
    std::vector<LoggedCard> logged;
    for (std::size_t i = 0; i < c.logged.size(); ++i) {
      logged.push_back(
          {static_cast<std::uint32_t>(i + 1), static_cast<int>(i + 1), print(c.logged[i])});
    }
    std::vector<CardFingerprint> deck;
    for (const Texts& t : c.deck) deck.push_back(print(t));
    const DeckMatching matching =
        match_deck(logged, deck, static_cast<std::uint32_t>(c.logged.size() + 1));
    EXPECT_EQ(matching.cards, c.expected) << c.name;
    EXPECT_EQ(matching.removed, c.removed) << c.name;
  }
}

}  // namespace
}  // namespace vantro
