// On the PC-98 types with graphics the score table stands on red dots, and the blue ones come
// back when it is left, whichever way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics_planes.h"
#include "tests/games/score_scene.h"

namespace vantro::test {
namespace {

using Plane = GraphicsPlanes::Plane;

TEST(ScoreTableGraphics, RedDotsWhileItIsShownBlueOnesAfter) {
  struct Case {
    const char* name;
    std::int32_t score;
    std::vector<std::string> keys;  // typed one group at each wait
  };
  // Out of the table, then a key; a new entry abandoned with ESC; one recorded, then a key.
  const Case cases[] = {
      {"out of the table", 0, {" "}}, {"abandoned", 10, {"\x1b"}}, {"recorded", 10, {"ab\r", " "}}};
  for (const Case& c : cases) {
    ScoreScene scene;
    scene.ctx.settings.pc98_graphics_flag = true;
    scene.write_score_file(new_score_record(kNow));
    // The player looks when the table first waits for a key, then types.
    Tint while_shown = Tint::none;
    std::size_t typed = 0;
    scene.sim.set_player([&](SimMachine& sim) {
      if (typed == c.keys.size()) return;
      if (typed == 0) while_shown = sim.graphics_planes().tint_of_cell(12, 40);
      sim.type_at(sim.elapsed(), c.keys[typed++]);
    });
    ASSERT_TRUE(scene.table(c.score)) << c.name;
    EXPECT_EQ(while_shown, Tint::red) << c.name;
    const GraphicsPlanes& planes = scene.sim.graphics_planes();
    for (const auto& [row, column] : {std::pair{0, 0}, std::pair{24, 79}, std::pair{12, 40}}) {
      EXPECT_EQ(planes.tint_of_cell(row, column), Tint::blue) << c.name;
    }
  }
}

}  // namespace
}  // namespace vantro::test
