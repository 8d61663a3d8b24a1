#include "games/challenge_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "editions/desktop/desktop_edition.h"
#include "editions/palm/palm_edition.h"
#include "games/answer_keys.h"
#include "games/choices.h"
#include "run/edition.h"

namespace vantro {
namespace {

TEST(ChallengeRules, RanksScoreAndPenalties) {
  EXPECT_EQ(rank_letter(10), 'A');
  EXPECT_EQ(rank_letter(1), 'J');
  EXPECT_EQ(points_for(10), 10);
  EXPECT_EQ(points_for(1), 100);
  EXPECT_EQ(wrong_key_penalty(1), 1);
  EXPECT_EQ(kTimeoutPenalty, 10);
}

// The rank at each second of play, from A: the first rise at three minutes, then one a minute,
// and never past J.
TEST(RankClock, RisesAt180SecondsThenEveryMinuteUpToJ) {
  struct Case {
    std::int64_t elapsed;
    char letter;
  };
  const Case cases[] = {{0, 'A'},   {179, 'A'}, {180, 'B'}, {239, 'B'}, {240, 'C'},
                        {600, 'I'}, {659, 'I'}, {660, 'J'}, {5000, 'J'}};
  for (const Case& c : cases) {
    // Questions come every few seconds; the pass before each one sees the time then.
    RankClock clock;
    for (std::int64_t t = 0; t <= c.elapsed; t += 7) clock.escalate(t);
    clock.escalate(c.elapsed);
    EXPECT_EQ(rank_letter(clock.time_limit), c.letter) << c.elapsed;
  }
  // A rank chosen low rises just as often but stops at J.
  RankClock hard{.starting_rank = 2, .time_limit = 2};
  hard.escalate(660);
  EXPECT_EQ(rank_letter(hard.time_limit), 'J');
  EXPECT_EQ(hard.escalation_step, 9);
}

TEST(RankClock, ACorrectAnswerAtJBringsTheStartingRankBackForThreeMinutes) {
  RankClock clock{.starting_rank = 7, .time_limit = 7};
  clock.escalate(400);  // four rises: 7 -> 3
  EXPECT_EQ(clock.time_limit, 3);
  clock.answered_correctly(401);  // not at J yet: nothing comes back
  EXPECT_EQ(clock.time_limit, 3);
  clock.escalate(480);
  EXPECT_EQ(clock.time_limit, 1);
  clock.answered_correctly(500);
  EXPECT_EQ(clock.time_limit, 7);
  EXPECT_EQ(clock.escalation_step, 0);
  // The rises count from the restore: none until three minutes after it.
  clock.escalate(501);
  clock.escalate(679);
  EXPECT_EQ(clock.time_limit, 7);
  clock.escalate(680);
  EXPECT_EQ(clock.time_limit, 6);
  // At J without any rise (the starting rank), a correct answer changes nothing.
  RankClock j{.starting_rank = 1, .time_limit = 1};
  j.answered_correctly(10);
  EXPECT_EQ(j.time_limit, 1);
}

TEST(Choices, TheFourCardsThatFollowWrappingAtTheEndOfTheDeck) {
  struct Case {
    int n;
    int card_count;
    std::array<int, 5> cards;
  };
  const Case cases[] = {
      {0, 10, {4, 3, 2, 1, 0}}, {9, 10, {3, 2, 1, 0, 9}},  // the last card takes cards 0 to 3
      {2, 5, {1, 0, 4, 3, 2}},  {1, 4, {1, 0, 3, 2, 1}},   // four cards: the card itself once more
      {0, 2, {0, 1, 0, 1, 0}},  {0, 1, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(choice_cards(c.n, c.card_count), c.cards) << c.n;
}

TEST(AnswerKeys, EachEditionAndModeHasItsKeySet) {
  constexpr int del = 256 + 0x53;
  struct Case {
    const Edition& edition;
    int mode;
    std::array<int, 5> keys;
    const char* first_label;
  };
  const std::vector<Case> cases = {
      {desktop_edition(), 0, {'1', '2', '3', '4', '5'}, "１【 %s 】\n"},
      {desktop_edition(), 1, {'7', '4', '1', '0', '.'}, "１【 %s 】\n"},
      {desktop_edition(), 2, {del, '7', '4', '1', '0'}, "１【 %s 】\n"},
      {palm_edition(), 0, {'1', '2', '3', '4', '5'}, "１【 %s 】\n"},
      {palm_edition(), 1, {'7', '4', '1', '0', '.'}, "７【 %s 】\n"},
      {palm_edition(), 2, {'7', '4', '1', '0', '.'}, "７【 %s 】\n"},
      {palm_edition(), 3, {del, '7', '4', '1', '0'}, "DEL【 %s 】\n"},
      {palm_edition(), 4, {del, '7', '4', '1', '0'}, "DEL【 %s 】\n"},
  };
  for (const Case& c : cases) {
    const AnswerLayout& layout = answer_layout(*c.edition.games, c.mode);
    EXPECT_EQ(layout.keys, c.keys) << c.edition.program_name << " mode " << c.mode;
    EXPECT_EQ(layout.labels[0], c.first_label) << c.edition.program_name << " mode " << c.mode;
    for (int choice = 1; choice <= 5; ++choice) {
      EXPECT_EQ(choice_of_key(layout, c.keys[static_cast<std::size_t>(choice - 1)]), choice);
    }
  }
  // Desktop mode 1: the key 1 picks choice 3, the digits 2 and 5 pick nothing.
  const AnswerLayout& mode1 = answer_layout(*desktop_edition().games, 1);
  EXPECT_EQ(choice_of_key(mode1, '1'), 3);
  EXPECT_EQ(choice_of_key(mode1, '2'), std::nullopt);
  EXPECT_EQ(choice_of_key(mode1, '5'), std::nullopt);
}

}  // namespace
}  // namespace vantro
