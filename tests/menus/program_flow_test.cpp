// Whole runs of both programs: start-up, the catalogue, the menus, and out through the sub menu.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/text.h"
#include "tests/menus/menu_scene.h"

namespace vantro::test {
namespace {

// As the user typed them, and as the program writes them back.
constexpr std::string_view kTyped =
    "M[]T[]L[]D[][りんご][][apple]\r\n"
    "M[1]T[  12]L[6]D[320000][（名）][犬][dog]\r\n"
    "M[0]T[0]L[7]D[100][a][b][c]\r\n";
constexpr std::string_view kSaved =
    "M[2]T[  1]L[1]D[ 8000][りんご][][apple]\r\n"
    "M[1]T[ 12]L[6]D[320000][（名）][犬][dog]\r\n"
    "M[2]T[  1]L[1]D[ 8000][a][b][c]\r\n";

// Title screen, work files in the current directory, flip by key, data file 0.
constexpr std::string_view kStartUp = "\r\r\r0";

struct ProgramRun {
  TempDir dir;
  SimMachine sim;

  explicit ProgramRun(int hp100_mode = 0) {
    write_file(dir / "VANTRO.SYS", system_file(hp100_mode));
    write_file(dir / "VANTRO.HST", sjis(kTyped));
  }
  RunResult go(const Edition& edition, std::string_view keys) {
    sim.type(keys);
    return run(sim, edition, dir.path());
  }
  std::string history() const { return read_file(dir / "VANTRO.HST"); }
  bool work_files_exist() const {
    return std::filesystem::exists(dir / "VANTRO1.$$$") ||
           std::filesystem::exists(dir / "VANTRO2.$$$");
  }
  std::string row(int r) const { return sim.screen().row_text(r); }
};

std::string from(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }

TEST(ProgramFlow, DesktopLeavesThroughTheSubMenuAndWritesTheDeckInRegistrationOrder) {
  ProgramRun program;
  // Shuffle and sort first: the file still comes out in its own line order.
  const RunResult result = program.go(desktop_edition(), from(kStartUp, "03 \r\033"));
  ASSERT_EQ(result.exit_status, 0);
  EXPECT_EQ(program.history(), sjis(kSaved));
  EXPECT_FALSE(program.work_files_exist());
  EXPECT_EQ(program.sim.screen().dump(), std::string(kScreenRows, '\n'));
}

TEST(ProgramFlow, PalmLeavesThroughItsOnePageSubMenu) {
  ProgramRun program(4);
  const RunResult result =
      program.go(palm_edition(), from(kStartUp, std::string("\0\x53 \033", 4)));
  ASSERT_EQ(result.exit_status, 0);
  EXPECT_EQ(program.history(), sjis(kSaved));
  EXPECT_FALSE(program.work_files_exist());
}

TEST(ProgramFlow, EscOnTheFlipIntervalScreenOfTheSubMenuSavesBeforeItEnds) {
  for (const bool palm : {false, true}) {
    ProgramRun program;
    const RunResult result = program.go(palm ? palm_edition() : desktop_edition(),
                                        from(kStartUp, palm ? " 3\033" : " \r3\033"));
    ASSERT_EQ(result.exit_status, 0) << "palm " << palm;
    EXPECT_EQ(program.history(), sjis(kSaved));
    EXPECT_FALSE(program.work_files_exist());
  }
}

TEST(ProgramFlow, ChoosingAnotherFileSavesThisOneAndShowsTheNewDeck) {
  ProgramRun program;
  write_file(program.dir / "VANTRO1.HST", "M[2]T[  3]L[2]D[310000][x][y][z]\r\n");
  const RunResult result = program.go(desktop_edition(), from(kStartUp,
                                                              " \r4"
                                                              "1"));
  ASSERT_TRUE(result.waiting_for_input);
  EXPECT_EQ(program.history(), sjis(kSaved));
  EXPECT_EQ(program.row(2),
            "                          《 ＭＡＩＮ　ＭＥＮＵ 》  [ H ]キーでヘルプ表示");
  EXPECT_EQ(program.row(11),
            "      〔   データ数は    1 語。習熟レベル別の単語数は下記の通りです。 〕");
  EXPECT_EQ(program.row(12),
            "         [１＝   0][２＝   1][３＝   0][４＝   0][５＝   0][６＝   0]");
}

// A history file the user made read-only is not replaced: the user is told, the learning
// record stays in the work files, and the program goes on.
TEST(ProgramFlow, AReadOnlyHistoryFileOnTheWayOutKeepsEverythingAndTheProgramRunning) {
  for (const bool acknowledged : {false, true}) {
    ProgramRun program;
    std::filesystem::permissions(program.dir / "VANTRO.HST", std::filesystem::perms::owner_read);
    const RunResult result =
        program.go(desktop_edition(), from(kStartUp, acknowledged ? " \r\033x" : " \r\033"));
    ASSERT_TRUE(result.waiting_for_input);
    EXPECT_EQ(program.history(), sjis(kTyped));
    EXPECT_TRUE(std::filesystem::exists(program.dir / "VANTRO1.$$$"));
    EXPECT_TRUE(std::filesystem::exists(program.dir / "VANTRO2.$$$"));
    const std::string screen = program.sim.screen().dump();
    if (acknowledged) {
      EXPECT_EQ(program.row(2),
                "                          《 ＭＡＩＮ　ＭＥＮＵ 》  [ H ]キーでヘルプ表示");
    } else {
      EXPECT_NE(screen.find("書き込め"), std::string::npos) << screen;
    }
  }
}

TEST(ProgramFlow, F1InLayoutBDrawsTheMainMenuAfresh) {
  ProgramRun program(4);
  const RunResult result = program.go(palm_edition(), from(kStartUp, std::string("\0\x3b", 2)));
  ASSERT_TRUE(result.waiting_for_input);
  const std::string& title = sjis("《 ＭＡＩＮ　ＭＥＮＵ 》");
  const std::string& out = program.sim.console_output();
  int shown = 0;
  for (std::size_t at = out.find(title); at != std::string::npos; at = out.find(title, at + 1))
    ++shown;
  EXPECT_EQ(shown, 2);
}

}  // namespace
}  // namespace vantro::test
