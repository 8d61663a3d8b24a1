// The title screen and the machine selection screen of both editions, and the system file
// they read and write.

#include <gtest/gtest.h>

#include "startup_support.h"

namespace vantro::test {
namespace {

constexpr std::string_view kStandardLabel =
    "ＮＥＣ  ＰＣ－９８０１標準機種, ＥＰＳＯＮ ２８６(９８互換機)";

// Row 8 of the title screen: the frame and the label placed at column 7.
std::string label_row(std::string_view label) {
  const std::size_t width = sjis(label).size() + 7;  // " 【 " label " 】"
  return std::string("   §  【 ") + std::string(label) + " 】" + std::string(76 - 7 - width, ' ') +
         "§";
}

std::string title_screen_of(std::string_view program, std::string_view label) {
  const std::string credit = std::string(program) + "  version " VANTRO_VERSION "   端末版";
  const std::string credit_row =
      "   §         " + credit + std::string(76 - 15 - sjis(credit).size(), ' ') + "§";
  return screen_of({
      "   §☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆§",
      "   §                  記憶力増進トレーニングチューター                    §",
      "   §             ********************************************             §",
      "   §                ルミナレクサス　電子暗記カードシステム                §",
      "   §             ********************************************             §",
      credit_row,
      "   §                       <<   現在の適合機種  >>                        §",
      label_row(label),
      "   §       [ RET ] 実行開始  　[ ｽﾍﾟｰｽ ] 機種変更  　 [ ESC ] 終了        §",
      "   §☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆§",
  });
}

TEST(TitleScreen, FirstStartShowsTheStandardMachineAndWaitsOnTheKeyLine) {
  StartupRun run;
  EXPECT_TRUE(run.desktop().waiting_for_input);
  EXPECT_EQ(run.dump(), title_screen_of("vantro", kStandardLabel));
  EXPECT_EQ(run.sim.screen().grid().cursor_row, 9);
  EXPECT_EQ(run.sim.screen().grid().cursor_column, 30);
  EXPECT_EQ(run.sim.console_output().substr(0, 8), "\033[0m\033[2J");
}

TEST(TitleScreen, PalmtopShowsTheSameScreenWithItsOwnLabel) {
  StartupRun run;
  EXPECT_TRUE(run.palm().waiting_for_input);
  EXPECT_EQ(run.dump(), title_screen_of("vantro-palm", "ＤＯＳﾏｼﾝ       汎用"));
}

TEST(TitleScreen, LabelFollowsTheSystemFile) {
  struct Case {
    bool palm;
    std::optional<std::string_view> file;
    std::string_view label;
  };
  const Case cases[] = {
      {false, "0\r\n0\r\n", kStandardLabel},
      {false, "1\r\n0\r\n", "ＮＥＣ　98LT, Handy 98, 98ﾓﾉｸﾛ, ＥＰＳＯＮ ２８６Ｌ(ﾗｯﾌﾟﾄｯﾌﾟ)"},
      {false, "2", "EPSON   ＰＣクラブ, ＰＣ-286U/US/UX, その他 ＦＭ音源 搭載機種"},
      {false, "3\r\n0\r\n", "東  芝  J3100, DynaBook, 各種 ＡＸﾏｼﾝ, 及び その他のＤＯＳﾏｼﾝ"},
      {false, "3\r\n1\r\n", "ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ   HP100  mode 1"},
      {false, "3\r\n2\r\n", "ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ   HP100  mode 2"},
      // A palmtop file: mode 4 is out of the desktop's range.
      {false, "3\r\n4\r\n", "東  芝  J3100, DynaBook, 各種 ＡＸﾏｼﾝ, 及び その他のＤＯＳﾏｼﾝ"},
      {false, "4\r\n1\r\n", "ＩＢＭ  JX, 5499, PS/5530, PS/55ZSX, PS/5550, PS/5570, その他"},
      {false, "", kStandardLabel},
      {false, "7\r\n", kStandardLabel},
      {true, std::nullopt, "ＤＯＳﾏｼﾝ       汎用"},
      {true, "0\r\n0\r\n", "ＤＯＳﾏｼﾝ       汎用"},
      {true, "3\r\n1\r\n", "ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ   HP100  mode 1-1"},
      {true, "3\r\n2\r\n", "ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ   HP100  mode 1-2"},
      {true, "3\r\n3\r\n", "ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ   HP100  mode 2-1"},
      {true, "4\r\n4\r\n", "ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ   HP100  mode 2-2"},  // line 1 selects nothing
      {true, "3\r\n5\r\n", "ＤＯＳﾏｼﾝ       汎用"},
  };
  for (const Case& c : cases) {
    StartupRun run;
    if (c.file) run.system_file(*c.file);
    EXPECT_TRUE((c.palm ? run.palm() : run.desktop()).waiting_for_input);
    EXPECT_EQ(run.sim.screen().row_text(8), label_row(c.label))
        << (c.palm ? "palmtop, " : "desktop, ") << testing::PrintToString(c.file);
  }
}

TEST(TitleScreen, EscEndsWithStatusZeroAndSendsNothingElse) {
  for (const bool palm : {false, true}) {
    StartupRun run;
    run.sim.type("x0");
    run.sim.press(256 + 59);  // F1
    run.sim.type(kEsc);
    const RunResult result = palm ? run.palm() : run.desktop();
    ASSERT_EQ(result.exit_status, 0);
    const std::string& out = run.sim.console_output();
    // The only sequences after the title are its own placing and the final clear.
    EXPECT_EQ(out.substr(out.size() - 4), "\033[2J");
    EXPECT_EQ(out.find("\033[2J", 8), out.size() - 4);
    EXPECT_EQ(out.find("\033[>"), std::string::npos);
    EXPECT_FALSE(run.sim.video_mode().has_value());
    EXPECT_FALSE(std::filesystem::exists(run.dir / "VANTRO.SYS"));
  }
}

TEST(TitleScreen, SpaceThenEscLeavesTheSystemFileUnchanged) {
  for (const bool palm : {false, true}) {
    StartupRun run;
    run.system_file("2\n1\n");
    run.sim.type(" ");
    run.sim.type(kEsc);
    const RunResult result = palm ? run.palm() : run.desktop();
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_file(run.dir / "VANTRO.SYS"), "2\n1\n");
    EXPECT_EQ(after_last_clear(run.sim.console_output()), "");
    EXPECT_EQ(run.sim.console_output().find("\033[>"), std::string::npos);
  }
}

TEST(MachineSelection, DesktopListsItsSevenMachines) {
  StartupRun run;
  run.sim.type(" ");
  EXPECT_TRUE(run.desktop().waiting_for_input);
  EXPECT_EQ(run.dump(),
            screen_of({
                kBannerLine1,
                banner_line_2(),
                "        　  【  使用するコンピュータシステムを選択してください。 】",
                "",
                "    (  0  )  ＮＥＣ  ＰＣ－９８０１標準機種, ＥＰＳＯＮ ２８６(９８互換機)",
                "    (  1  )  ＮＥＣ　98LT, Handy 98, 98ﾓﾉｸﾛ, ＥＰＳＯＮ ２８６Ｌ(ﾗｯﾌﾟﾄｯﾌﾟ)",
                "    (  2  )  EPSON   ＰＣクラブ, ＰＣ-286U/US/UX, その他 ＦＭ音源 搭載機種",
                "    (  3  )  東  芝  J3100, DynaBook, 各種 ＡＸﾏｼﾝ, 及び その他のＤＯＳﾏｼﾝ",
                "    (  4  )  ＩＢＭ  JX, 5499, PS/5530, PS/55ZSX, PS/5550, PS/5570, その他",
                "    (  5  )  ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ  HP100  mode 1",
                "    (  6  )  ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ  HP100  mode 2",
                "    ( ESC )  選択を中止して終了します。",
            }));
  EXPECT_EQ(run.sim.screen().grid().cursor_row, 4);
  EXPECT_EQ(run.sim.screen().grid().cursor_column, 8);
}

TEST(MachineSelection, PalmtopListsItsFiveModes) {
  StartupRun run;
  run.sim.type(" ");
  EXPECT_TRUE(run.palm().waiting_for_input);
  EXPECT_EQ(run.dump(), screen_of({
                            kBannerLine1,
                            banner_line_2(),
                            "        　  【  使用するコンピュータシステムを選択してください。 】",
                            "",
                            "    (  0  )  ＤＯＳﾏｼﾝ      汎用",
                            "    (  1  )  ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ  HP100   mode 1-1",
                            "    (  2  )  ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ  HP100   mode 1-2",
                            "    (  3  )  ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ  HP100   mode 2-1",
                            "    (  4  )  ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ  HP100   mode 2-2",
                            "    ( ESC )  選択を中止して終了します。",
                        }));
}

TEST(MachineSelection, KeysOutsideTheListAreIgnored) {
  for (const bool palm : {false, true}) {
    StartupRun run;
    run.sim.type(palm ? " 56x\r" : " 789x\r");
    EXPECT_TRUE((palm ? run.palm() : run.desktop()).waiting_for_input);
    EXPECT_EQ(run.sim.screen().row_text(5).substr(0, 12), "    (  0  ) ");
    EXPECT_FALSE(std::filesystem::exists(run.dir / "VANTRO.SYS"));
  }
}

TEST(MachineSelection, ChoiceIsStoredAndShownAtTheNextStart) {
  struct Case {
    bool palm;
    char key;
    std::string_view file;
    std::string_view label;
  };
  const Case cases[] = {
      {false, '0', "0\r\n0\r\n", kStandardLabel},
      {false, '3', "3\r\n0\r\n", "東  芝  J3100, DynaBook, 各種 ＡＸﾏｼﾝ, 及び その他のＤＯＳﾏｼﾝ"},
      {false, '4', "4\r\n0\r\n", "ＩＢＭ  JX, 5499, PS/5530, PS/55ZSX, PS/5550, PS/5570, その他"},
      {false, '5', "3\r\n1\r\n", "ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ   HP100  mode 1"},
      {false, '6', "3\r\n2\r\n", "ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ   HP100  mode 2"},
      {true, '0', "3\r\n0\r\n", "ＤＯＳﾏｼﾝ       汎用"},
      {true, '4', "3\r\n4\r\n", "ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ   HP100  mode 2-2"},
  };
  for (const Case& c : cases) {
    StartupRun first;
    first.system_file("1\r\n0\r\n");
    first.sim.type(" ");
    first.sim.type(std::string(1, c.key));
    EXPECT_TRUE((c.palm ? first.palm() : first.desktop()).waiting_for_input);
    EXPECT_EQ(read_file(first.dir / "VANTRO.SYS"), c.file) << c.key;

    SimMachine next;
    EXPECT_TRUE(
        run(next, c.palm ? palm_edition() : desktop_edition(), first.dir.path()).waiting_for_input);
    EXPECT_EQ(next.screen().row_text(8), label_row(c.label)) << c.key;
  }
}

TEST(MachineSelection, ChosenMachineTakesEffectAtOnceWithoutTheTitleAgain) {
  StartupRun run;  // no file: the standard PC-98 machine
  run.sim.type(" 3");
  EXPECT_TRUE(run.desktop().waiting_for_input);
  // A type 3 machine is not asked about the mouse: the work drive comes next.
  EXPECT_EQ(run.sim.screen().row_text(3),
            "        【  作業用ファイルのドライブを以下の中から選択してください。】");
  EXPECT_EQ(run.sim.console_output().find("\033[>"), std::string::npos);
}

}  // namespace
}  // namespace vantro::test
