// What the drill asks the machine to say, and when, on the virtual clock: the English item as
// it appears, silence as its card is left.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "console/text.h"
#include "editions/palm/palm_edition.h"
#include "tests/study/drill_scene.h"

namespace vantro::test {
namespace {

// A word asked at a time, or silence when `text` is empty.
struct Asked {
  std::string text;
  double at;
};

// Keys typed at times.
struct Press {
  double at;
  int key;
};

void type_all(DrillScene& scene, std::initializer_list<Press> presses) {
  for (const Press& press : presses) scene.sim.press_at(press.at, press.key);
}

void expect_asked(const DrillScene& scene, const std::vector<Asked>& expected,
                  const std::string& what) {
  const std::vector<SimMachine::SpeechAsk>& asked = scene.sim.speech();
  ASSERT_EQ(asked.size(), expected.size()) << what;
  for (std::size_t i = 0; i < asked.size(); ++i) {
    EXPECT_EQ(asked[i].text, expected[i].text) << what << " #" << i;
    // The sim's clock moves on a little at every poll.
    EXPECT_NEAR(asked[i].at, expected[i].at, 0.05) << what << " #" << i;
  }
}

// Flipping by key: "x" reveals at 1 and 3, RET leaves card 0 at 2, ESC ends at 4. The English
// item is said as it shows: with the answer in the J direction, with the question in the E.
TEST(DrillSpeech, TheEnglishItemIsSaidAsItShowsAndSilencedWithItsCard) {
  for (const bool j_direction : {true, false}) {
    for (const Edition* edition : {&desktop_edition(), &palm_edition()}) {
      DrillScene scene(*edition, quick_options(30));
      scene.write_deck(plain_deck(3));
      if (edition->instructions_page) scene.skip_instructions();
      type_all(scene, {{1, 'x'}, {2, key::ret}, {3, 'x'}, {4, key::esc}});
      ASSERT_TRUE(scene.drill(j_direction));
      const std::string what = std::string(edition->program_name) + (j_direction ? " J" : " E");
      if (j_direction) {
        expect_asked(scene, {{"a0", 1}, {"", 2}, {"a1", 3}, {"", 4}}, what);
      } else {
        expect_asked(scene, {{"a0", 0}, {"", 2}, {"a1", 2}, {"", 4}}, what);
      }
    }
  }
}

// Flipping every 2 s: the answer at 2, the next card at 4 (which silences the word), its answer
// at 6; BS at 7 goes back to card 0, whose answer comes at 9; "3" at 10.5 leaves it, and the
// level notice holds card 1 back to 12; ESC at 13 shows its answer early, and ends at 13.5.
TEST(DrillSpeech, FlippingByItselfSaysEachAnswerAndAnyWayOffACardSilencesIt) {
  DrillScene scene(desktop_edition(), quick_options(30));
  scene.write_deck(plain_deck(3));
  scene.ctx.settings.flip_interval = 2;
  scene.skip_instructions();
  type_all(scene, {{7, key::bs}, {10.5, '3'}, {13, key::esc}, {13.5, key::esc}});
  ASSERT_TRUE(scene.drill());
  expect_asked(
      scene,
      {{"a0", 2}, {"", 4}, {"a1", 6}, {"", 7}, {"a0", 9}, {"", 10.5}, {"a1", 13}, {"", 13.5}},
      "automatic");
}

// An English item with no English letter in it is not said; its card is still left in silence,
// and the next card's word is said as before.
TEST(DrillSpeech, AnItemWithoutEnglishLettersIsNotSaid) {
  DrillScene scene(palm_edition(), quick_options(30));
  std::vector<DeckCard> deck = plain_deck(2);
  deck[0].item3 = sjis("りんご");
  deck[1].item3 = sjis("ｂｏｏｋ（本）");
  scene.write_deck(deck);
  type_all(scene, {{1, 'x'}, {2, key::ret}, {3, 'x'}, {4, key::esc}});
  ASSERT_TRUE(scene.drill(true));
  // The machine gets the item as it is; it says the words in it.
  expect_asked(scene, {{"", 2}, {deck[1].item3, 3}, {"", 4}}, "palm J");
}

// A pause shows the same card again when it is left: its word is said again with it. E
// direction: card 1 shows at 2, is paused on and left at 4.5, and shows again.
TEST(DrillSpeech, ACardShownAgainAfterAPauseIsSaidAgain) {
  DrillScene scene(palm_edition(), quick_options(30));
  scene.write_deck(plain_deck(3));
  type_all(scene, {{1, 'x'},
                   {2, key::ret},
                   {3, 'x'},
                   {3.5, 'p'},
                   {4, 'r'},
                   {4.5, key::ret},
                   {5.5, 'x'},
                   {6, key::esc}});
  ASSERT_TRUE(scene.drill(false));
  EXPECT_EQ(scene.shown_positions(), (std::vector<int>{0, 1, 1}));
  expect_asked(scene, {{"a0", 0}, {"", 2}, {"a1", 2}, {"", 4.5}, {"a1", 4.5}, {"", 6}}, "pause");
}

}  // namespace
}  // namespace vantro::test
