// The mouse buttons in the desktop drill: left for space, right for RET or, when the cards flip
// by themselves, for BS.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editions/palm/palm_edition.h"
#include "tests/study/drill_scene.h"

namespace vantro::test {
namespace {

// A PC-98 with its driver: both buttons can be reported at once.
void enable_mouse(DrillScene& scene) {
  scene.ctx.settings.pc98_console_flag = true;
  scene.ctx.settings.mouse_flag = true;
}

void click(DrillScene& scene, double at, bool left, bool right, double held = 0.2) {
  scene.sim.set_buttons_at(at, left, right);
  scene.sim.set_buttons_at(at + held, false, false);
}

const std::string kAnswer0 = std::string(34, ' ') + "【 a0 】";

TEST(DrillMouse, ByKeyTheRightButtonRevealsAndAfterItsReleaseTakesTheNextCard) {
  struct Case {
    bool second_click;
    std::vector<int> shown;
  };
  for (const Case& c : {Case{false, {0}}, Case{true, {0, 1}}}) {
    DrillScene scene(desktop_edition(), quick_options(0.5));
    enable_mouse(scene);
    scene.write_deck(plain_deck(3));
    scene.skip_instructions();
    click(scene, 1, false, true, 1);  // held for a second: the answer waits for its release
    if (c.second_click) click(scene, 3, false, true);

    ASSERT_FALSE(scene.drill());
    EXPECT_EQ(scene.shown_positions(), c.shown) << c.second_click;
    EXPECT_EQ(scene.header_at(0).review_count, c.second_click ? 6 : 5);
    EXPECT_EQ(scene.header_at(0).level, 2) << "the right button leaves the level alone";
  }
}

TEST(DrillMouse, TheLeftButtonRevealsAndThenGradesLikeSpace) {
  for (std::int32_t interval : {0, 9}) {
    DrillScene scene;
    enable_mouse(scene);
    scene.write_deck(plain_deck(3));
    scene.ctx.settings.flip_interval = interval;
    scene.skip_instructions();
    click(scene, 1, true, false);
    click(scene, 2, true, false);

    ASSERT_FALSE(scene.drill());
    EXPECT_EQ(scene.header_at(0).level, 6) << interval;
    EXPECT_EQ(scene.printed("完全に暗記済み（ LEVEL 6 ）として処理します!"), 1) << interval;
    EXPECT_EQ(scene.shown_positions(), (std::vector<int>{0, 1})) << interval;
  }
}

TEST(DrillMouse, AutomaticallyARightButtonStillHeldFromTheQuestionStepsBackOnce) {
  DrillScene scene;
  enable_mouse(scene);
  scene.write_deck(plain_deck(3));
  scene.ctx.settings.flip_interval = 9;
  scene.ctx.settings.resume_position = 1;
  scene.skip_instructions();
  click(scene, 1, false, true, 1);

  ASSERT_FALSE(scene.drill());
  EXPECT_EQ(scene.shown_positions(), (std::vector<int>{1, 0}));
  EXPECT_EQ(scene.header_at(1).review_count, 6);
  EXPECT_EQ(scene.header_at(0).review_count, 5);
  EXPECT_EQ(scene.row(7), "") << "card 0 waits for its own interval";
}

TEST(DrillMouse, ByKeyTheLeftButtonHeldIntoTheAnswerIsNotTakenAsAGrade) {
  DrillScene scene(desktop_edition(), quick_options(1));
  enable_mouse(scene);
  scene.write_deck(plain_deck(2));
  scene.skip_instructions();
  click(scene, 1, true, false, 2);

  ASSERT_FALSE(scene.drill());
  EXPECT_EQ(scene.row(7), kAnswer0);
  EXPECT_EQ(scene.header_at(0).level, 2);
  EXPECT_EQ(scene.shown_positions(), (std::vector<int>{0}));
}

TEST(DrillMouse, TheJDirectionTimesTheQuestionFromBeforeTheButtonsComeUpTheEDirectionAfter) {
  // A button held from the start until 3 s; the interval is 2 s.
  for (bool j_direction : {true, false}) {
    DrillScene scene(desktop_edition(), quick_options(1));
    enable_mouse(scene);
    scene.write_deck(plain_deck(2));
    scene.ctx.settings.flip_interval = 2;
    scene.skip_instructions();
    scene.sim.set_buttons_at(0, true, false);
    scene.sim.set_buttons_at(3, false, false);

    ASSERT_FALSE(scene.drill(j_direction));
    EXPECT_EQ(scene.row(7).empty(), !j_direction) << j_direction;
  }
}

TEST(DrillMouse, ButtonsMeanNothingWithoutTheMouseOptionOrInThePalmtopEdition) {
  struct Case {
    const Edition* edition;
    bool mouse_flag;
  };
  // The palmtop edition has no mouse option, so nothing there sets the mouse flag.
  for (const Case& c : {Case{&desktop_edition(), false}, Case{&palm_edition(), false}}) {
    DrillScene scene(*c.edition);
    scene.ctx.settings.pc98_console_flag = true;
    scene.ctx.settings.mouse_flag = c.mouse_flag;
    scene.write_deck(plain_deck(2));
    if (c.edition->instructions_page) scene.skip_instructions();
    click(scene, 1, true, false);
    click(scene, 2, false, true);

    ASSERT_FALSE(scene.drill());
    EXPECT_EQ(scene.row(7), "");
    EXPECT_EQ(scene.shown_positions(), (std::vector<int>{0}));
  }
}

}  // namespace
}  // namespace vantro::test
