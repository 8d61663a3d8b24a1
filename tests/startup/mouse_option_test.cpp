#include "startup/mouse_option.h"

#include <gtest/gtest.h>

#include "run/context.h"
#include "startup_support.h"

namespace vantro::test {
namespace {

struct MouseOption : ::testing::Test {
  // A machine of the PC-98 family (`pc98`) or the IBM type.
  void on(bool pc98) {
    ctx.settings.pc98_console_flag = pc98;
    ctx.settings.ibm_video_flag = !pc98;
  }

  // Runs the screen to its end; the exit status when it ended the program.
  std::optional<int> answer() {
    try {
      mouse_option_screen(ctx);
    } catch (const ProgramExit& exit) {
      return exit.status;
    }
    return std::nullopt;
  }

  TempDir dir;
  SimMachine sim;
  Context ctx{sim, desktop_edition(), dir.path()};
};

TEST_F(MouseOption, OffersTheMouseAndExplainsTheButtons) {
  on(true);
  EXPECT_THROW(mouse_option_screen(ctx), SimOutOfInput);
  EXPECT_EQ(sim.screen().dump(),
            screen_of({
                kBannerLine1,
                banner_line_2(),
                "          【  マウスを使用することもできます。使用しますか？ 】",
                "                        (  M  ) マウスを使用します。",
                "                        ( RET ) 使用しません。",
                "",
                "      ※ VANTRO.EXE では、メニューの選択にマウスは使用しません。",
                "      ※ 手動でめくる学習（ Ｊ または Ｅ で開始 ）では、",
                "         左ボタンがスペースキーの代わりに、",
                "         右ボタンがリターンキーの代わりになります。",
                "         キーボードから離れた楽な姿勢で学習できます。",
                "         画面にマウスカーソルは表示されません。",
                "      ※ 自動でめくる学習ではリターンキーは意味を持たないため、",
                "         右ボタンはバックキーの代わりになり、",
                "         １枚前のカードに戻ります。",
            }));
}

TEST_F(MouseOption, EscAndOtherKeysAreIgnored) {
  on(true);
  sim.set_mouse_driver(0xFFFF);
  sim.type("\x1bx0 ");
  sim.press(256 + 75);  // left arrow: 0 and "K"
  sim.press(256 + 59);  // F1: 0 and ";"
  EXPECT_THROW(mouse_option_screen(ctx), SimOutOfInput);
  EXPECT_FALSE(ctx.settings.mouse_flag);
  EXPECT_EQ(sim.screen().row_text(3),
            "          【  マウスを使用することもできます。使用しますか？ 】");
}

TEST_F(MouseOption, RetGoesOnWithoutTheMouse) {
  on(false);
  sim.set_mouse_driver(3);
  sim.type(kRet);
  EXPECT_EQ(answer(), std::nullopt);
  EXPECT_FALSE(ctx.settings.mouse_flag);
  EXPECT_FALSE(sim.mouse_reporting());
}

TEST_F(MouseOption, MouseWithADriverIsSwitchedOnWithTheFanfare) {
  struct Case {
    bool pc98;
    std::uint16_t reply;
    int key;
    int bells;
    std::size_t tones;
  };
  const Case cases[] = {{true, 0xFFFF, 'M', 1, 0},
                        {true, 1, 'm', 1, 0},
                        {false, 3, 'm', 0, 4},
                        // The right arrow is 0 and then its scan code 77, the code of M.
                        {true, 0xFFFF, 256 + 77, 1, 0}};
  for (const Case& c : cases) {
    SimMachine machine;
    Context run{machine, desktop_edition(), dir.path()};
    run.settings.pc98_console_flag = c.pc98;
    run.settings.ibm_video_flag = !c.pc98;
    machine.set_mouse_driver(c.reply);
    machine.press(c.key);
    mouse_option_screen(run);
    EXPECT_TRUE(run.settings.mouse_flag);
    EXPECT_TRUE(machine.mouse_reporting());
    EXPECT_EQ(machine.screen().row_text(17),
              "       　<<<<<<<<<<<<<<<<  マウスが使用可能になりました。>>>>>>>>>>>>>>");
    EXPECT_EQ(machine.bells(), c.bells);
    EXPECT_EQ(machine.tones().size(), c.tones);
    EXPECT_GT(machine.elapsed(), 1.0);
  }
}

TEST_F(MouseOption, MouseWithoutADriverEndsTheProgramAfterAKey) {
  struct Case {
    bool pc98;
    std::optional<std::uint16_t> reply;
    std::string_view advice;       // the first line of the driver advice
    std::string_view after_clear;  // shutdown's sequences: no clear of its own
  };
  const Case cases[] = {
      {true, std::nullopt,
       "　ＭＳ－ＤＯＳにおいてマウスを使用するには専用マウスドライバーが必要です。",
       "\033[>1l\033[>5l"},
      {false, 1, "              IBM 純正マウスドライバーが常駐していないようです。", ""},
  };
  for (const Case& c : cases) {
    SimMachine machine;
    Context run{machine, desktop_edition(), dir.path()};
    run.settings.pc98_console_flag = c.pc98;
    run.settings.ibm_video_flag = !c.pc98;
    machine.set_mouse_driver(c.reply);
    machine.type("Mx");
    try {
      mouse_option_screen(run);
      FAIL() << "the program should have ended";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.status, 0);
    }
    // The explanation, the closing line, a key, and shutdown without a clear of its own.
    const std::string& out = machine.console_output();
    const std::string ending =
        sjis("　　     <<<<<<<<<<< 　終了します。 何かキーを押して下さい。  >>>>>>>>>\n");
    EXPECT_NE(out.find(sjis(std::string(c.advice) + "\n")), std::string::npos);
    ASSERT_NE(out.find(ending), std::string::npos);
    EXPECT_EQ(out.substr(out.rfind(ending) + ending.size()), c.after_clear);
    if (c.pc98) {
      EXPECT_EQ(machine.screen().dump(),
                screen_of({
                    "",
                    "         【 <<<<<<<  マウスが使用できる環境ではありません。>>>>>>> 】",
                    "                  マウスドライバーが常駐していないようです。",
                    "",
                    "　ＭＳ－ＤＯＳにおいてマウスを使用するには専用マウスドライバーが必要です。",
                    "　ＤＯＳのシステムディスクにあるMOUSE.SYSを起動ドライブのルートにコピーし、",
                    "　CONFIG.SYS の中に、DEVICE=MOUSE.SYS の１行を追加してから再起動して下さい。",
                    "",
                    "　　     <<<<<<<<<<< 　終了します。 何かキーを押して下さい。  >>>>>>>>>",
                }));
    } else {
      EXPECT_EQ(machine.video_mode(), 0x0E);  // the IBM screen set back, which also clears it
      EXPECT_EQ(machine.background_colour(), 0);
    }
    EXPECT_FALSE(run.settings.mouse_flag);
    EXPECT_FALSE(machine.mouse_reporting());
  }
}

TEST(MouseOptionRun, ShutdownSwitchesMouseReportingOff) {
  for (const bool leave : {false, true}) {
    StartupRun run;  // the standard PC-98 machine
    run.sim.set_mouse_driver(0xFFFF);
    run.sim.type(kRet);
    run.sim.type("m");
    if (leave) run.sim.type(kEsc);  // on the work drive screen
    const RunResult result = run.desktop();
    EXPECT_EQ(result.exit_status, leave ? std::optional<int>(0) : std::nullopt);
    EXPECT_EQ(run.sim.mouse_reporting(), !leave);
  }
}

}  // namespace
}  // namespace vantro::test
