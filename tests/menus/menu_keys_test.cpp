// What each menu key does to the deck and to the resume position, in every key layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/console.h"
#include "tests/menus/menu_scene.h"

namespace vantro::test {
namespace {

constexpr int kResume = 3;
const Order kShuffled = {};  // any order other than registration order, no card lost

struct KeyCase {
  const char* name;
  bool palm;
  int hp100_mode;
  std::string keys;
  Order order;  // the deck order afterwards
  bool resets;  // the resume position is 0 afterwards
};

std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.name; }

std::string del() { return std::string("\0\x53", 2); }

class MainMenuKey : public testing::TestWithParam<KeyCase> {};

TEST_P(MainMenuKey, RunsItsReorderingAndKeepsOrResetsTheResumePosition) {
  const KeyCase& c = GetParam();
  MenuScene scene(c.palm ? palm_edition() : desktop_edition(), c.hp100_mode);
  scene.ctx().settings.resume_position = kResume;
  ASSERT_TRUE(scene.main_menu(c.keys));
  const Order order = scene.deck_order();
  if (c.order == kShuffled) {
    EXPECT_NE(order, kRegistrationOrder);
    EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), kRegistrationOrder.begin()));
  } else {
    EXPECT_EQ(order, c.order);
  }
  EXPECT_EQ(scene.resume_position(), c.resets ? 0 : kResume);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MainMenuKey,
    testing::Values(KeyCase{"desktop_0", false, 0, "0", kShuffled, true},
                    KeyCase{"desktop_1", false, 0, "1", kLevel6Last, false},
                    KeyCase{"desktop_2", false, 0, "2", kOldestFirst, true},
                    KeyCase{"desktop_3", false, 0, "3", kFewestReviews, true},
                    KeyCase{"desktop_4", false, 0, "4", kLowestLevel, true},
                    KeyCase{"desktop_5", false, 0, "5", kMarkedFirst, true},
                    // Desktop HP100 modes change only the games' answer keys.
                    KeyCase{"desktop_mode2_0", false, 2, "0", kShuffled, true},
                    KeyCase{"palm_digits_2", true, 0, "2", kOldestFirst, true},
                    KeyCase{"palm_mode3_1", true, 3, "1", kLevel6Last, false},
                    KeyCase{"layoutA_7", true, 2, "7", kShuffled, false},
                    KeyCase{"layoutA_4", true, 2, "4", kLevel6Last, false},
                    KeyCase{"layoutA_1", true, 2, "1", kOldestFirst, true},
                    KeyCase{"layoutA_0", true, 2, "0", kFewestReviews, true},
                    KeyCase{"layoutA_stop", true, 2, ".", kLowestLevel, true},
                    KeyCase{"layoutA_3", true, 2, "3", kMarkedFirst, true},
                    KeyCase{"layoutB_del", true, 4, del(), kShuffled, true},
                    KeyCase{"layoutB_7", true, 4, "7", kLevel6Last, false},
                    KeyCase{"layoutB_4", true, 4, "4", kOldestFirst, false},
                    KeyCase{"layoutB_1", true, 4, "1", kFewestReviews, true},
                    KeyCase{"layoutB_0", true, 4, "0", kLowestLevel, false},
                    KeyCase{"layoutB_stop", true, 4, ".", kMarkedFirst, true},
                    // Keys that mean nothing are passed over until one that does.
                    KeyCase{"desktop_esc_then_3", false, 0, "\033x93", kFewestReviews, true},
                    KeyCase{"layoutA_2_5_then_4", true, 2, "254", kLevel6Last, false},
                    // Outside layout B a 0 is ignored and its next code read as an ordinary key.
                    KeyCase{"layoutA_zero_then_3", true, 2,
                            std::string("\0"
                                        "3",
                                        2),
                            kMarkedFirst, true},
                    KeyCase{"desktop_zero_then_2", false, 0,
                            std::string("\0"
                                        "2",
                                        2),
                            kOldestFirst, true}),
    [](const testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

struct IdleCase {
  const char* name;
  bool palm;
  int hp100_mode;
  std::string keys;
};

std::ostream& operator<<(std::ostream& out, const IdleCase& c) { return out << c.name; }

class MainMenuIgnores : public testing::TestWithParam<IdleCase> {};

TEST_P(MainMenuIgnores, KeysOfNoMeaningAndKeepsWaiting) {
  const IdleCase& c = GetParam();
  MenuScene scene(c.palm ? palm_edition() : desktop_edition(), c.hp100_mode);
  scene.ctx().settings.resume_position = kResume;
  EXPECT_FALSE(scene.main_menu(c.keys));
  EXPECT_EQ(scene.deck_order(), kRegistrationOrder);
  EXPECT_EQ(scene.resume_position(), kResume);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MainMenuIgnores,
    testing::Values(IdleCase{"desktop_esc", false, 0, "\033"},
                    IdleCase{"desktop_others", false, 0, "6789jeu\t\b"},
                    IdleCase{"palm_has_no_help", true, 0, "hH6"},
                    IdleCase{"layoutA_other_layouts_keys", true, 2, "25689"},
                    IdleCase{"layoutA_cursor_up", true, 2, std::string("\0\x48", 2)},
                    IdleCase{"layoutB_digits_of_other_layouts", true, 4, "2356"}),
    [](const testing::TestParamInfo<IdleCase>& param) { return std::string(param.param.name); });

// Keys that leave the menu without touching the deck: the help walked to its end, F1 in
// layout B leaves at once, and RET's challenge game given up on its rank screen.
class MainMenuReturns : public testing::TestWithParam<IdleCase> {};

TEST_P(MainMenuReturns, WithoutChangingTheDeck) {
  const IdleCase& c = GetParam();
  MenuScene scene(c.palm ? palm_edition() : desktop_edition(), c.hp100_mode);
  scene.ctx().settings.resume_position = kResume;
  EXPECT_TRUE(scene.main_menu(c.keys));
  EXPECT_EQ(scene.deck_order(), kRegistrationOrder);
  EXPECT_EQ(scene.resume_position(), kResume);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MainMenuReturns,
    testing::Values(IdleCase{"desktop_h", false, 0, "h" + kWholeHelp},
                    IdleCase{"desktop_H", false, 0, "H" + kWholeHelp},
                    // The up arrow comes as 0 and scan code 72, which is H.
                    IdleCase{"desktop_cursor_up_is_help", false, 0,
                             std::string("\0\x48", 2) + kWholeHelp},
                    // Two pages of ranks, then ESC; the palmtop's one page, then ESC.
                    IdleCase{"desktop_return", false, 0, "\r  \033"},
                    IdleCase{"layoutB_return", true, 4, "\r\033"},
                    IdleCase{"layoutB_f1", true, 4, std::string("\0\x3b", 2)},
                    IdleCase{"layoutB_zero_then_digit", true, 4,
                             std::string("\0"
                                         "7",
                                         2)}),
    [](const testing::TestParamInfo<IdleCase>& param) { return std::string(param.param.name); });

TEST(MainMenuKey, LayoutBLeavesAfterAZeroWithoutReadingTheKeyAfterIt) {
  MenuScene scene(palm_edition(), 4);
  EXPECT_TRUE(
      scene.main_menu(std::string("\0\x3b"
                                  "7",
                                  3)));
  EXPECT_EQ(scene.deck_order(), kRegistrationOrder);
  EXPECT_EQ(scene.ctx().console.get_key(), '7');
}

TEST(MainMenuKey, SpaceOpensTheSubMenuAndKeepsTheResumePosition) {
  MenuScene scene(desktop_edition());
  scene.ctx().settings.resume_position = kResume;
  // Space, RET for the second page, space back to the main menu.
  EXPECT_TRUE(scene.main_menu(" \r "));
  EXPECT_EQ(scene.row(2),
            "                            《   ＳＵＢ　ＭＥＮＵ  》 [ H ]キーでヘルプ表示");
  EXPECT_EQ(scene.resume_position(), kResume);
}

}  // namespace
}  // namespace vantro::test
