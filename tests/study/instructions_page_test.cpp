// The desktop drill's instructions: one text for each flip mode, with and without the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editions/palm/palm_edition.h"
#include "tests/study/drill_scene.h"
#include "tests/support/screen_text.h"

namespace vantro::test {
namespace {

const std::vector<std::string> kManualWithMouse = {
    "*********************　ルミナレクサス 自動学習　操作解説  *********************",
    " 　<<<<<  現在、手動モードが選択されています。マウスが使用できます。 >>>>>",
    " ○問題が表示され、何か(任意の）キーが押されるまで解答は表示されません。",
    " ○問題と解答が表示された後、[RET]キーで次問題、[BS]キーなら前問題に進みます。",
    "   [RET]キーを押す代わりに、マウスの右ボタンで代用することもできます。",
    " ○[+]キーを押すと、この操作が自動化されて２秒間隔で問題と解答が交互にでます。",
    "   その後は、[+]キーと[-]キーで表示間隔を縮めたり延ばしたりすることができます。",
};

const std::vector<std::string> kManual = {
    "*********************　ルミナレクサス 自動学習　操作解説  *********************",
    " 　   　　　　　<<<<<  現在、手動モードが選択されています。 >>>>>",
    " ○問題が表示され、何か(任意の）キーが押されるまで解答は表示されません。",
    " ○問題と解答が表示された後、[RET]キーで次問題、[BS]キーなら前問題に進みます。",
    " ○[+]キーを押すと、この操作が自動化されて２秒間隔で問題と解答が交互にでます。",
    "   その後は、[+]キーと[-]キーで表示間隔を縮めたり延ばしたりすることができます。",
};

std::vector<std::string> automatic(bool mouse, int seconds) {
  const std::string s = std::to_string(seconds);
  std::vector<std::string> rows = {
      "*********************　ルミナレクサス 自動学習　操作解説  *********************",
      mouse ? " 　<<<<<  現在、自動モードが選択されています。 マウスが使用できます。>>>>>"
            : " 　   　　　　　<<<<<  現在、自動モードが選択されています。 >>>>>",
      " ○問題が表示後 " + s + " 秒経過すると解答が表示され更に " + s + " 秒経つと次に進みます。",
      " ○学習中に[+]キーと[-]キーで表示間隔を縮めたり延ばしたりすることができます。",
      " ○[*]キーを押すと、この自動操作を手動に切り替えることができます。手動状態では",
      " 　問題が表示されると、何か(任意の）キーが押されるまで解答は表示されません。",
      " ○[+]キーを押すと再び自動化され等間隔(初期値２秒)で問題と解答が交互にでます。",
      " ○問題と解答が表示された状態で [BS]キーを押すと一つ前の問題に戻れます。",
  };
  if (mouse)
    rows.push_back("   [BS]キーを押す代わりに、マウスの右ボタンで代用することもできます。");
  return rows;
}

std::vector<std::string> both_pages(std::vector<std::string> rows, bool mouse) {
  rows.push_back("+++++++++++ 次を表示します。[RET]を押して下さい。");
  rows.push_back("");
  rows.push_back(" ○問題と解答が表示された状態で [TAB]キーを押すとデータにマークが付けられます。");
  rows.push_back(" ○問題と解答が表示された状態で [1]～[6]のいずれかのキーを押すとその問題を征服");
  rows.push_back("   した程度がランクとして記録されます。未熟(１)から完全(６)の評価で選択します。");
  rows.push_back(
      mouse ? "   [６]キーを押す代わりに[SPACE]キーまたは、マウスの左ボタンで代用できます。"
            : "   [６]キーを押す代わりに[SPACE]キーで代用できます。");
  rows.push_back(" ○学習中に[ P ]キーを押すとプログラムの進行が一時停止し、[ R ]で再開します。");
  rows.push_back(" ○学習を終了したい場合は、[ ESC ]キーを押してください。");
  rows.push_back("  　　　　     　　　　　　　　　　　<　何かキーを押すと、学習を開始します。>");
  return rows;
}

TEST(InstructionsPage, ExplainsTheCurrentFlipModeAndTheMouseOnTwoPages) {
  struct Case {
    std::int32_t interval;
    bool mouse;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {0, true, both_pages(kManualWithMouse, true)},
      {0, false, both_pages(kManual, false)},
      {3, true, both_pages(automatic(true, 3), true)},
      {9, false, both_pages(automatic(false, 9), false)},
  };
  for (const Case& c : cases) {
    DrillScene scene;
    scene.write_deck(plain_deck(1));
    scene.ctx.settings.pc98_console_flag = true;
    scene.ctx.settings.mouse_flag = c.mouse;
    scene.ctx.settings.flip_interval = c.interval;
    scene.sim.press_at(0, key::ret);  // the first page; the second waits

    ASSERT_FALSE(scene.drill());
    EXPECT_EQ(scene.sim.screen().dump(), screen_of(c.rows)) << c.interval << " " << c.mouse;
    // The first page waits for its key before the second is printed.
    EXPECT_EQ(scene.shown_positions(), std::vector<int>{});
  }
}

TEST(InstructionsPage, AnyKeyTurnsThePagesAndTheDrillStartsOnAClearedScreen) {
  DrillScene scene;
  scene.write_deck(plain_deck(1));
  scene.sim.press_at(0, 'q');
  scene.sim.press_at(1, key::esc);

  ASSERT_FALSE(scene.drill());
  EXPECT_EQ(scene.row(5), std::string(32, ' ') + "【 q0 】[ i0 ]");
  EXPECT_EQ(scene.row(10), "") << "nothing of the instructions is left";
}

TEST(InstructionsPage, ThePalmtopDrillStartsAtOnceAndRingsTheBellForItsSounds) {
  DrillScene scene(palm_edition());
  scene.write_deck(plain_deck(2));
  scene.sim.press_at(1, 'x');
  scene.sim.press_at(1.5, '-');
  scene.sim.press_at(1.7, '*');
  scene.sim.press_at(1.9, key::esc);

  ASSERT_TRUE(scene.drill());
  EXPECT_EQ(scene.printed("操作解説"), 0);
  EXPECT_EQ(scene.shown_positions(), (std::vector<int>{0}));
  EXPECT_EQ(scene.sim.bells(), 2);
  EXPECT_TRUE(scene.sim.tones().empty());
  EXPECT_EQ(scene.ctx.settings.flip_interval, 0);
}

}  // namespace
}  // namespace vantro::test
