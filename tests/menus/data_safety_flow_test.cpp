// Whole runs where something is not as it should be: another copy on the same work files,
// files that are not files, what an earlier save left behind, a deck the save refuses.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/program_exit.h"
#include "console/text.h"
#include "menus/deck_change.h"
#include "platform/file_system.h"
#include "records/work_lock.h"
#include "tests/menus/menu_scene.h"

namespace vantro::test {
namespace {

constexpr std::string_view kDeck = "M[1]T[  3]L[2]D[300000][a][b][apple]\r\n";
// Title screen, work files in the current directory, flip by key.
constexpr std::string_view kStartUp = "\r\r\r";

struct Program {
  Program() {
    write_file(dir / "VANTRO.SYS", "3\r\n0\r\n");
    write_file(dir / "VANTRO.HST", std::string(kDeck));
  }
  RunResult go(std::string_view keys) {
    sim.type(keys);
    return run(sim, desktop_edition(), dir.path());
  }
  TempDir dir;
  SimMachine sim;
};

TEST(DataSafety, ASecondCopyOnTheSameWorkFilesEndsBeforeItTouchesThem) {
  Program program;
  // The first copy holds the folder of the work files.
  PosixFileSystem fs;
  std::optional<WorkLock> first;
  ASSERT_EQ(WorkLock::take(fs, program.dir.path(), first), WorkLock::Result::taken);
  write_file(program.dir / "VANTRO2.$$$", "the first copy's deck");

  const RunResult result = program.go(std::string(kStartUp) + "0");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_NE(
      program.sim.parting_message().find(sjis("同時に起動されたもう一つのプログラムが使用中です")),
      std::string::npos);
  EXPECT_EQ(read_file(program.dir / "VANTRO2.$$$"), "the first copy's deck");
  EXPECT_FALSE(std::filesystem::exists(program.dir / "VANTRO1.$$$"));
  EXPECT_EQ(read_file(program.dir / "VANTRO.HST"), kDeck);

  // Once the first copy has gone, the second runs.
  first.reset();
  Program again;
  const RunResult second = again.go(std::string(kStartUp) + "0");
  EXPECT_TRUE(second.waiting_for_input);
}

TEST(DataSafety, DataFilesThatAreNoFilesReadAsUnreadableWithoutHangingOrGrowing) {
  for (const char* name : {"VANTRO.SYS", "VANTRO.LST"}) {
    for (const bool fifo : {true, false}) {
      Program program;
      std::filesystem::remove(program.dir / name);
      if (fifo) {
        ASSERT_EQ(::mkfifo((program.dir / name).c_str(), 0600), 0);
      } else {
        std::filesystem::create_symlink("/dev/zero", program.dir / name);
      }
      // Nothing waits on the FIFO or reads the device without end: the system file gives the
      // first start's machine type 0, the title list untitled lines in the catalogue.
      const RunResult result = program.go(kStartUp);
      EXPECT_TRUE(result.waiting_for_input) << name << (fifo ? " FIFO" : " /dev/zero");
      const std::string screen = program.sim.screen().dump();
      if (std::string_view(name) == "VANTRO.LST") {
        EXPECT_NE(screen.find("(  0  ) VANTRO.HST   [                          "),
                  std::string::npos)
            << screen;
      } else {
        EXPECT_TRUE(program.sim.cursor_hidden_by_bios() ||
                    program.sim.console_output().find("\033[>5h") != std::string::npos)
            << screen;
      }
    }
  }
}

TEST(DataSafety, TemporaryFilesOfAnInterruptedSaveAreRemovedAtTheNextStart) {
  Program program;
  const std::string dead = "VANTRO.HST.tmp999999999-12";
  const std::string running = "vantro3.doc.tmp" + std::to_string(::getppid()) + "-5";
  const std::string not_ours = "NOTES.TXT.tmp999999999-1";
  for (const std::string& name : {dead, running, not_ours}) write_file(program.dir / name, "x");
  program.go(kStartUp);
  EXPECT_FALSE(std::filesystem::exists(program.dir / dead));
  // A save still running in another process, and a file of another program, stay.
  EXPECT_TRUE(std::filesystem::exists(program.dir / running));
  EXPECT_TRUE(std::filesystem::exists(program.dir / not_ours));
}

TEST(DataSafety, LeavingWithADeckTheSaveRefusesKeepsTheFileAndSaysSoAfterTheEnd) {
  MenuScene scene(desktop_edition());
  // The header work file has lost its tail meanwhile.
  std::filesystem::resize_file(scene.dir() / "VANTRO2.$$$", 25);
  scene.sim().type("  ");  // the restore's message, then the save's
  try {
    save_and_leave(scene.ctx());
    ADD_FAILURE() << "the program went on";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  EXPECT_EQ(read_file(scene.dir() / "VANTRO.HST"), kSixCards);
  EXPECT_EQ(scene.sim().parting_message(),
            sjis("[ VANTRO.HST ] は元のままです。この回の学習の記録は保存できませんでした。"));
}

// A hangup or SIGTERM is acted on where the program waits: with a deck loaded it is saved as
// the sub menu's ESC saves it, and the program ends with the signal's status.
TEST(DataSafety, AHangupWithADeckLoadedSavesItAndEndsWithTheSignalsStatus) {
  struct Case {
    const char* name;
    std::string keys;  // what the user does before the signal at 9 seconds
    bool deck_loaded;
    bool graded = false;  // then, in the drill, the answer shown and graded 4
  };
  const std::vector<Case> cases = {
      {"at the title screen", "", false},
      {"in the catalogue", std::string(kStartUp), false},
      // The shuffle changes the order, the drill grades the card: the save keeps the grade
      // and writes registration order.
      {"in the main menu after a shuffle", std::string(kStartUp) + "00", true},
      {"in the drill", std::string(kStartUp) + "0 \rj\r\r", true, true},
  };
  for (const int signal : {SIGHUP, SIGTERM}) {
    for (const Case& c : cases) {
      Program program;
      program.sim.signal_at(9, signal);
      program.sim.type(c.keys);
      if (c.graded) {
        program.sim.type_at(5, "x");
        program.sim.type_at(6, "4");
      }
      const RunResult result = program.go("");
      ASSERT_EQ(result.exit_status, 128 + signal) << c.name;
      const std::string saved = read_file(program.dir / "VANTRO.HST");
      if (!c.deck_loaded) {
        EXPECT_EQ(saved, kDeck) << c.name;
        EXPECT_EQ(program.sim.parting_message(), "") << c.name;
        continue;
      }
      EXPECT_EQ(saved.substr(0, 15), c.graded ? "M[1]T[  4]L[4]D" : "M[1]T[  3]L[2]D") << c.name;
      EXPECT_FALSE(std::filesystem::exists(program.dir / "VANTRO2.$$$")) << c.name;
      EXPECT_EQ(program.sim.parting_message(),
                sjis("[ VANTRO.HST ] に学習の記録を保存して終了しました。"))
          << c.name;
    }
  }
}

// Regression: a save whose folder could not be synced had written the deck, but the signal cut
// its message short and the terminal was told the history file was as it was.
TEST(DataSafety, AHangupWhoseSaveCannotSyncItsFolderSaysTheDeckIsWrittenNotSure) {
  Program program;
  bool failing = false;
  program.sim.set_player([&](SimMachine& sim) {
    if (!failing && sim.screen().dump().find("ＭＡＩＮ　ＭＥＮＵ") != std::string::npos) {
      sim.sim_files().fail_file(program.dir.path().filename().string(), "fsync", EIO);
      failing = true;
    }
  });
  program.sim.signal_at(9, SIGHUP);
  const RunResult result = program.go(std::string(kStartUp) + "00");
  ASSERT_EQ(result.exit_status, 128 + SIGHUP);
  ASSERT_TRUE(failing);
  EXPECT_EQ(read_file(program.dir / "VANTRO.HST").substr(0, 15), "M[1]T[  3]L[2]D");
  EXPECT_EQ(program.sim.parting_message(),
            sjis("[ VANTRO.HST ] に学習の記録を書き込んで終了しましたが、未確定です。"
                 "停電などがあると、この回の学習の記録が失われることがあります。"));
}

// The deck goes beside a history file another program has written since the load, and the
// message left on the terminal names where.
TEST(DataSafety, AHangupSavesBesideAHistoryFileChangedSinceTheLoadAndSaysWhere) {
  Program program;
  const std::string theirs = "M[2]T[  1]L[1]D[ 8000][x][y][z]\r\n";
  bool written = false;
  program.sim.set_player([&](SimMachine& sim) {
    if (!written && sim.screen().dump().find("ＭＡＩＮ　ＭＥＮＵ") != std::string::npos) {
      write_file(program.dir / "VANTRO.HST", theirs);
      written = true;
    }
  });
  program.sim.signal_at(9, SIGTERM);
  const RunResult result = program.go(std::string(kStartUp) + "0");
  ASSERT_EQ(result.exit_status, 128 + SIGTERM);
  ASSERT_TRUE(written);
  EXPECT_EQ(read_file(program.dir / "VANTRO.HST"), theirs);
  EXPECT_EQ(read_file(program.dir / "VANTRO.HST.20261220-0900"), kDeck);
  EXPECT_EQ(program.sim.parting_message(),
            sjis("[ VANTRO.HST ] は書き換えられていたため、学習の記録を "
                 "[ VANTRO.HST.20261220-0900 ] に保存して終了しました。\n"
                 "二つを一つにするには: vantro-deck merge VANTRO.HST VANTRO.HST.20261220-0900 -o "
                 "VANTRO.HST"));
}

// A deck saved beside its changed history file, then another deck loaded: a hangup whose save
// of that deck never gets as far as the history file says it was not saved, and does not
// name the earlier deck's file as where it went.
TEST(DataSafety, AHangupAfterAnEarlierDeckWasSavedBesideNamesNoFileOfThatDeck) {
  Program program;
  write_file(program.dir / "VANTRO1.HST", std::string(kDeck));
  struct Step {
    const char* shown;
    int key;  // -1: the last step, a hangup while the work files cannot be read
  };
  const Step steps[] = {{"ＭＡＩＮ　ＭＥＮＵ", ' '},           {"次を表示します", '\r'},
                        {"新たなデータファイルを選択", '4'},   {"保存したファイル", ' '},
                        {"読み込むデータファイルを選択", '1'}, {"ＭＡＩＮ　ＭＥＮＵ", -1}};
  std::size_t done = 0;
  program.sim.set_player([&](SimMachine& sim) {
    if (done == std::size(steps)) return;
    if (sim.screen().dump().find(steps[done].shown) == std::string::npos) return;
    if (done == 0) write_file(program.dir / "VANTRO.HST", "M[2]T[  1]L[1]D[ 8000][x][y][z]\r\n");
    if (steps[done].key >= 0) {
      sim.press_at(sim.elapsed(), steps[done].key);
    } else {
      sim.sim_files().fail_file("VANTRO2.$$$", "pread", EIO);
      sim.signal_at(sim.elapsed() + 1, SIGHUP);
    }
    ++done;
  });
  const RunResult result = program.go(std::string(kStartUp) + "0");
  ASSERT_EQ(done, std::size(steps));
  EXPECT_EQ(result.exit_status, 128 + SIGHUP);
  EXPECT_EQ(read_file(program.dir / "VANTRO1.HST"), kDeck);
  EXPECT_TRUE(std::filesystem::exists(program.dir / "VANTRO2.$$$"));
  EXPECT_EQ(program.sim.parting_message().find("VANTRO.HST.2026"), std::string::npos)
      << program.sim.parting_message();
  EXPECT_EQ(program.sim.parting_message().find(sjis("保存して終了しました")), std::string::npos)
      << program.sim.parting_message();
}

TEST(DataSafety, AHangupWhoseSaveFailsKeepsTheFileAndSaysSo) {
  Program program;
  ::chmod((program.dir / "VANTRO.HST").c_str(), 0444);
  program.sim.signal_at(9, SIGHUP);
  const RunResult result = program.go(std::string(kStartUp) + "0");
  ASSERT_EQ(result.exit_status, 128 + SIGHUP);
  EXPECT_EQ(read_file(program.dir / "VANTRO.HST"), kDeck);
  EXPECT_EQ(program.sim.parting_message(),
            sjis("[ VANTRO.HST ] に学習の記録を保存できませんでした。VANTRO.HST は元のままです。"));
}

}  // namespace
}  // namespace vantro::test
