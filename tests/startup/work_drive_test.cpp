#include "startup/work_drive.h"

#include <gtest/gtest.h>

#include "run/context.h"
#include "startup_support.h"

namespace vantro::test {
namespace {

// The question with `extra` rows below it.
std::string question_with(std::initializer_list<std::string_view> extra) {
  std::vector<std::string> rows = {
      std::string(kBannerLine1),
      banner_line_2(),
      "        【  作業用ファイルのドライブを以下の中から選択してください。】",
      "                  (  A  )  Ａドライブ ,     (  E  )  Ｅドライブ",
      "                  (  B  )  Ｂドライブ ,     (  F  )  Ｆドライブ",
      "                  (  C  )  Ｃドライブ ,     (  G  )  Ｇドライブ",
      "                  (  D  )  Ｄドライブ ,     (  H  )  Ｈドライブ",
      "                  ( RET )  カレント   ,     ( ESC )  選択を中止します。",
  };
  rows.insert(rows.end(), extra.begin(), extra.end());
  std::string out;
  for (const std::string& row : rows) out += row + '\n';
  return out + std::string(25 - rows.size(), '\n');
}

struct WorkDrive : ::testing::Test {
  explicit WorkDrive(SimOptions options = {}) : sim(options) {}

  TempDir dir;
  TempDir drive_c;
  SimMachine sim;
  Context ctx{sim, desktop_edition(), dir.path()};
};

TEST(WorkDriveKeys, LettersAToHInEitherCaseAndRet) {
  const std::pair<int, std::optional<int>> cases[] = {
      {'a', 1},      {'A', 1},  {'c', 3},  {'C', 3},       {'h', 8},  {'H', 8},
      {key::ret, 0}, {'i', {}}, {'I', {}}, {'Z', {}},      {'z', {}}, {'0', {}},
      {'1', {}},     {'@', {}}, {'`', {}}, {key::esc, {}}, {0, {}},   {key::space, {}},
  };
  for (const auto& [key, drive] : cases) EXPECT_EQ(work_drive_of_key(key), drive) << key;
}

TEST_F(WorkDrive, AsksForTheDrive) {
  EXPECT_THROW(work_drive_screen(ctx), SimOutOfInput);
  EXPECT_EQ(sim.screen().dump(), question_with({}));
}

TEST_F(WorkDrive, LetterInEitherCaseChoosesTheDriveAndNamesItInCapitals) {
  for (const std::string_view key : {"c", "C"}) {
    SimMachine machine;
    Context run{machine, desktop_edition(), dir.path()};
    machine.set_drive(3, drive_c.path());
    machine.set_free_space(1024 * 1024);
    machine.type(key);
    work_drive_screen(run);
    EXPECT_EQ(
        machine.screen().dump(),
        question_with({"      *--------  ドライブ C の空き領域は 1024 Ｋバイトです。  -------*"}));
    EXPECT_EQ(run.work_files.text, drive_c / "VANTRO1.$$$");
    EXPECT_EQ(run.work_files.header, drive_c / "VANTRO2.$$$");
    EXPECT_EQ(run.work_files.scratch, drive_c / "VANTRO3.$$$");
  }
}

TEST_F(WorkDrive, RetKeepsTheWorkFilesInTheCurrentFolder) {
  sim.type(kRet);
  work_drive_screen(ctx);
  EXPECT_EQ(sim.screen().row_text(9),
            "      *--------  現行ドライブの空き領域は 16777216 Ｋバイトです。  -------*");
  EXPECT_EQ(ctx.work_files.text, dir / "VANTRO1.$$$");
  EXPECT_EQ(ctx.work_files.header, dir / "VANTRO2.$$$");
  EXPECT_EQ(ctx.work_files.scratch, dir / "VANTRO3.$$$");
}

TEST_F(WorkDrive, FreeSpaceBeyondThirtyTwoBitsIsCountedWhole) {
  sim.set_free_space(5ULL << 40);  // 5 TB: 5 << 30 K
  sim.type(kRet);
  work_drive_screen(ctx);
  EXPECT_EQ(sim.screen().row_text(9),
            "      *--------  現行ドライブの空き領域は 5368709120 Ｋバイトです。  -------*");
}

TEST_F(WorkDrive, AcceptedDriveStaysOnTheScreenForOneSecond) {
  sim.type(kRet);
  work_drive_screen(ctx);
  EXPECT_GT(sim.elapsed(), 1.0);
  EXPECT_LE(sim.elapsed(), 2.0);
}

TEST_F(WorkDrive, EightyKIsTheLeastAccepted) {
  struct Case {
    std::uint64_t free_bytes;
    bool accepted;
  };
  for (const Case c :
       {Case{81920, true}, Case{81919, false}, Case{79 * 1024, false}, Case{0, false}}) {
    SimMachine machine;
    Context run{machine, desktop_edition(), dir.path()};
    machine.set_free_space(c.free_bytes);
    machine.type(kRet);
    if (c.accepted) {
      work_drive_screen(run);
      EXPECT_EQ(machine.screen().row_text(9),
                "      *--------  現行ドライブの空き領域は 80 Ｋバイトです。  -------*");
    } else {
      EXPECT_THROW(work_drive_screen(run), SimOutOfInput) << c.free_bytes;
      // Asked again on a cleared screen after the two-second warning.
      EXPECT_EQ(machine.screen().dump(), question_with({})) << c.free_bytes;
      EXPECT_GT(machine.elapsed(), 2.0);
      EXPECT_EQ(machine.bells(), 1);
    }
  }
}

struct WorkDriveStoppedEarly : WorkDrive {
  // The run stops while a message is on the screen.
  WorkDriveStoppedEarly() : WorkDrive(SimOptions{.idle_limit_seconds = 0.9}) {}
};

TEST_F(WorkDriveStoppedEarly, TooLittleSpaceShowsTheFigureAndTheWarning) {
  sim.set_free_space(81919);
  sim.type(kRet);
  EXPECT_THROW(work_drive_screen(ctx), SimOutOfInput);
  EXPECT_EQ(
      sim.screen().dump(),
      question_with({"      *--------  現行ドライブの空き領域は 79 Ｋバイトです。  -------*", "",
                     "         <<<   作業ドライブの空き領域は ８０Ｋ以上 必要です！ >>>"}));
}

TEST_F(WorkDriveStoppedEarly, DriveThatDoesNotExistIsNamedThenAskedAgain) {
  sim.type("e");
  EXPECT_THROW(work_drive_screen(ctx), SimOutOfInput);
  EXPECT_EQ(
      sim.screen().dump(),
      question_with({"     *--------   選択されたドライブ E は存在しないドライブです。-------*"}));
}

TEST_F(WorkDrive, DriveThatDoesNotExistIsAskedAgainAfterOneSecond) {
  sim.type("E");
  sim.type_at(5, "\r");
  work_drive_screen(ctx);
  EXPECT_NE(sim.console_output().find(sjis("ドライブ E は存在しない")), std::string::npos);
  EXPECT_EQ(ctx.work_files.text, dir / "VANTRO1.$$$");
}

TEST_F(WorkDrive, DiskWhoseSpaceCannotBeMeasuredIsRefused) {
  sim.set_free_space(std::nullopt);
  sim.type(kRet);
  EXPECT_THROW(work_drive_screen(ctx), SimOutOfInput);
  EXPECT_NE(sim.console_output().find(sjis("現行ドライブの空き領域は 0 Ｋバイト")),
            std::string::npos);
}

// An extended key is two keys here: 0 and then its scan code, each redrawing the question.
TEST_F(WorkDrive, OtherKeysOnlyRedrawTheQuestion) {
  sim.type("z1I");
  sim.press(256 + 59);  // F1: 0 and ";"
  sim.press(256 + 81);  // PgDn: 0 and "Q"
  EXPECT_THROW(work_drive_screen(ctx), SimOutOfInput);
  EXPECT_EQ(sim.screen().dump(), question_with({}));
  const std::string& out = sim.console_output();
  EXPECT_EQ(out.find(sjis("存在しない")), std::string::npos);
  EXPECT_EQ(out.find(sjis("空き領域は")), std::string::npos);
  std::size_t clears = 0;
  for (std::size_t at = out.find("\033[2J"); at != std::string::npos;
       at = out.find("\033[2J", at + 1)) {
    ++clears;
  }
  EXPECT_EQ(clears, 7U);
}

// The scan code after the 0 is read as a key of its own: F7 (65) is A, the up arrow (72) H.
TEST_F(WorkDrive, AnExtendedKeyWhoseScanCodeIsALetterChoosesThatDrive) {
  struct Case {
    int scan_code;
    int drive;
  };
  for (const Case c : {Case{65, 1}, Case{68, 4}, Case{71, 7}, Case{72, 8}}) {
    SimMachine machine;
    Context run{machine, desktop_edition(), dir.path()};
    machine.set_drive(c.drive, drive_c.path());
    machine.press(256 + c.scan_code);
    work_drive_screen(run);
    EXPECT_EQ(run.work_files.text, drive_c / "VANTRO1.$$$") << c.scan_code;
  }
}

TEST_F(WorkDrive, RefusalRingsOrPlaysTheChimeAsTheMachineCan) {
  struct Case {
    const Edition* edition;
    bool ibm;
    int bells;
    std::size_t tones;
  };
  const Case cases[] = {{&desktop_edition(), false, 1, 0},
                        {&desktop_edition(), true, 0, 2},
                        {&palm_edition(), false, 1, 0}};
  for (const Case& c : cases) {
    SimMachine machine;
    Context run{machine, *c.edition, dir.path()};
    run.settings.ibm_video_flag = c.ibm;
    machine.set_free_space(100);
    machine.type(kRet);
    EXPECT_THROW(work_drive_screen(run), SimOutOfInput);
    EXPECT_EQ(machine.bells(), c.bells);
    EXPECT_EQ(machine.tones().size(), c.tones);
  }
}

TEST_F(WorkDrive, EscClearsTheScreenAndShutsDown) {
  ctx.settings.pc98_console_flag = true;
  sim.type(kEsc);
  try {
    work_drive_screen(ctx);
    FAIL() << "the program should have ended";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  EXPECT_EQ(after_last_clear(sim.console_output()), "\033[>1l\033[>5l");
}

}  // namespace
}  // namespace vantro::test
