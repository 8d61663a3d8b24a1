// How often a real machine wakes while the drill waits: never by itself when cards flip by
// key, once at each flip when they flip by themselves (the drill shows no clock).
#include <gtest/gtest.h>

#include <vector>

#include "tests/study/drill_scene.h"

namespace vantro::test {
namespace {

TEST(DrillWakeUps, FlippingByKeyWakesOnlyForKeys) {
  DrillScene scene(desktop_edition(), quick_options(60));
  scene.write_deck(plain_deck(3));
  scene.skip_instructions();
  scene.sim.press_at(20, 'x');  // the answer, then a minute more of waiting

  ASSERT_FALSE(scene.drill());
  EXPECT_EQ(scene.row(7), std::string(34, ' ') + "【 a0 】");
  EXPECT_GT(scene.sim.elapsed(), 80);
  EXPECT_EQ(scene.sim.clock_wake_ups(), 0);
}

TEST(DrillWakeUps, FlippingByItselfWakesOnceAtEachFlip) {
  DrillScene scene(desktop_edition(), quick_options(30.5));
  scene.write_deck(plain_deck(20));
  scene.ctx.settings.flip_interval = 3;
  scene.skip_instructions();

  ASSERT_FALSE(scene.drill());
  // Answers at 3, 9, 15, 21, 27 s and cards at 6, 12, 18, 24, 30 s.
  EXPECT_EQ(scene.shown_positions(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(scene.sim.clock_wake_ups(), 10);
}

}  // namespace
}  // namespace vantro::test
