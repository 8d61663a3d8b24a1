#include "console/mouse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/text.h"
#include "editions/desktop/desktop_edition.h"
#include "platform/sim/sim_machine.h"
#include "run/context.h"

namespace vantro {
namespace {

enum class Family { ibm, pc98 };

struct MouseTest : ::testing::Test {
  SimMachine sim;
  Context ctx{sim, desktop_edition(), "/nonexistent"};

  void machine(Family family) {
    ctx.settings.ibm_video_flag = family == Family::ibm;
    ctx.settings.pc98_console_flag = family == Family::pc98;
  }
};

TEST_F(MouseTest, PresenceDependsOnTheDriverFamilysReply) {
  struct Case {
    Family family;
    std::optional<std::uint16_t> reply;
    bool present;
  };
  const Case cases[] = {
      {Family::ibm, 3, true},       {Family::ibm, 0xFFFF, false},
      {Family::ibm, 2, false},      {Family::ibm, std::nullopt, false},
      {Family::pc98, 0xFFFF, true}, {Family::pc98, 1, true},
      {Family::pc98, 0, false},     {Family::pc98, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SimMachine fresh;
    Context context(fresh, desktop_edition(), "/nonexistent");
    context.settings.ibm_video_flag = c.family == Family::ibm;
    context.settings.pc98_console_flag = c.family == Family::pc98;
    fresh.set_mouse_driver(c.reply);
    EXPECT_EQ(mouse_present(context.console), c.present) << c.reply.value_or(0);
    // Only an absent driver is explained.
    EXPECT_EQ(fresh.console_output().empty(), c.present);
  }
}

TEST_F(MouseTest, IbmDriverWithAnotherReplyShowsTheMouseComAdvice) {
  machine(Family::ibm);
  sim.console_write("previous screen");
  sim.set_mouse_driver(0xFFFF);
  EXPECT_FALSE(mouse_present(ctx.console));
  EXPECT_EQ(sim.screen().dump(),
            "\n"
            "         【 <<<<<<<  マウスが使用できる環境ではありません。>>>>>>> 】\n"
            "                  マウスドライバーが常駐していないようです。\n"
            "\n"
            "              IBM 純正マウスドライバーが常駐していないようです。\n"
            "              MOUSE.COM（ 日本語ＤＯＳ用 ）を起動してください。\n"
            "              IBM DOS J4.01 INSTALLﾃﾞｨｽｸ の ETC <DIR>にあります。\n"
            "              <<< PC-DOS用 MOUSE.COMとの混同に注意して下さい >>>\n" +
                std::string(17, '\n'));
  EXPECT_EQ(sim.screen().grid().cursor_row, 10);
  const std::string& out = sim.console_output();
  EXPECT_EQ(out.substr(out.size() - 5), ">> \n\n");
}

TEST_F(MouseTest, Pc98WithoutADriverShowsTheMouseSysAdvice) {
  machine(Family::pc98);
  EXPECT_FALSE(mouse_present(ctx.console));
  EXPECT_EQ(sim.screen().dump(),
            "\n"
            "         【 <<<<<<<  マウスが使用できる環境ではありません。>>>>>>> 】\n"
            "                  マウスドライバーが常駐していないようです。\n"
            "\n"
            "　ＭＳ－ＤＯＳにおいてマウスを使用するには専用マウスドライバーが必要です。\n"
            "　ＤＯＳのシステムディスクにあるMOUSE.SYSを起動ドライブのルートにコピーし、\n"
            "　CONFIG.SYS の中に、DEVICE=MOUSE.SYS の１行を追加してから再起動して下さい。\n" +
                std::string(18, '\n'));
  EXPECT_EQ(sim.console_output().rfind("\033[2J", 0), 0U);  // the screen is cleared first
}

TEST_F(MouseTest, ButtonsByDriverFamily) {
  struct Case {
    bool left, right;
    bool ibm_left, ibm_right;  // the IBM driver's BX must be 1 or 2 exactly
  };
  const Case cases[] = {{false, false, false, false},
                        {true, false, true, false},
                        {false, true, false, true},
                        {true, true, false, false}};
  for (const Family family : {Family::ibm, Family::pc98}) {
    for (const Case& c : cases) {
      SimMachine fresh;
      Context context(fresh, desktop_edition(), "/nonexistent");
      context.settings.ibm_video_flag = family == Family::ibm;
      context.settings.pc98_console_flag = family == Family::pc98;
      fresh.set_buttons_at(0, c.left, c.right);
      const bool want_left = family == Family::ibm ? c.ibm_left : c.left;
      const bool want_right = family == Family::ibm ? c.ibm_right : c.right;
      EXPECT_EQ(left_button_down(context.console), want_left) << c.left << c.right;
      EXPECT_EQ(right_button_down(context.console), want_right) << c.left << c.right;
    }
  }
}

TEST_F(MouseTest, ReleasingOneOfTwoHeldButtonsReportsTheOtherOnIbm) {
  machine(Family::ibm);
  sim.set_buttons_at(0, true, true);
  sim.set_buttons_at(1, false, true);
  EXPECT_FALSE(right_button_down(ctx.console));
  while (sim.elapsed() < 1) sim.idle();
  EXPECT_TRUE(right_button_down(ctx.console));
  EXPECT_FALSE(left_button_down(ctx.console));
}

}  // namespace
}  // namespace vantro
