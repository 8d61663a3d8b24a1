#include "cards/history_save.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "cards/history_load.h"
#include "console/text.h"
#include "editions/desktop/desktop_edition.h"
#include "platform/screen/screen.h"
#include "platform/sim/sim_machine.h"
#include "run/context.h"
#include "tests/cards/history_fixture.h"
#include "tests/support/scenario.h"
#include "tests/support/screen_text.h"

namespace vantro {
namespace {

using test::count_of;
using test::read_file;
using test::TempDir;
using test::write_file;

mode_t mode_of(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class SaveHistory : public test::HistoryFolder {};

// Lines as the program writes them: every width of every number, two-byte characters with
// bracket bytes, "[" inside items, items at their limits, stamps past 16 bits.
const std::string kWrittenByTheProgram =
    "M[2]T[  1]L[1]D[ 8000][a][b][c]\r\n"
    "M[1]T[ 12]L[6]D[32000][\x82\xe8\x82\xf1\x82\xb2][\x83]\x81[][apple]\r\n"
    "M[2]T[65535]L[4]D[40000][[x][][]\r\n"
    "M[1]T[999]L[2]D[324048][" +
    std::string(30, 'p') + "][" + std::string(40, 'q') + "][" + std::string(50, 'r') +
    "]\r\n"
    "M[2]T[  7]L[3]D[2147483647][ spaced ][  ][end ]\r\n";

TEST_F(SaveHistory, WhatTheProgramWroteComesBackByteForByte) {
  write_file(dir / "VANTRO.HST", kWrittenByTheProgram);
  ASSERT_EQ(load(), 5);
  const std::string text_work = read_file(dir / "VANTRO1.$$$");
  const std::string header_work = read_file(dir / "VANTRO2.$$$");

  EXPECT_EQ(save_history(ctx, 5), SaveOutcome::saved);
  EXPECT_EQ(read_file(dir / "VANTRO.HST"), kWrittenByTheProgram);
  EXPECT_FALSE(std::filesystem::exists(dir / "VANTRO1.$$$"));
  EXPECT_FALSE(std::filesystem::exists(dir / "VANTRO2.$$$"));
  EXPECT_NE(sim.console_output().find(sjis(
                "    *-------  [ VANTRO.HST ]を更新中です。 しばらくお待ち下さい。-------*\n")),
            std::string::npos);

  ASSERT_EQ(load(), 5);
  EXPECT_EQ(read_file(dir / "VANTRO1.$$$"), text_work);
  EXPECT_EQ(read_file(dir / "VANTRO2.$$$"), header_work);
}

TEST_F(SaveHistory, WritesTheCorrectedFieldsAndClippedItems) {
  write_file(dir / "vantro5.hst",
             "M[]T[]L[]D[][a][b][c]\n\n"
             "  M[9]T[0]L[0]D[-25536][" +
                 std::string(29, 'x') +
                 "\x82\xa9][b][c][d]\r\n"
                 "M[1]T[1]L[1]D[9000][a][b][open");
  sim.type("\r");  // the clipped item and the fourth one go, as the load warned
  ASSERT_EQ(load("VANTRO5.HST"), 3);
  EXPECT_EQ(save_history(ctx, 3), SaveOutcome::saved);
  // The user's file keeps its name; no second spelling appears beside it.
  EXPECT_FALSE(std::filesystem::exists(dir / "VANTRO5.HST"));
  EXPECT_EQ(read_file(dir / "vantro5.hst"),
            "M[2]T[  1]L[1]D[ 8000][a][b][c]\r\n"
            "M[2]T[  1]L[1]D[ 8000][" +
                std::string(29, 'x') +
                "][b][c]\r\n"
                "M[1]T[  1]L[1]D[ 9000][a][b][open]\r\n");
}

TEST_F(SaveHistory, A5000CardDeckPrints37Marks) {
  std::string file;
  for (int i = 0; i < 5000; ++i)
    file += "M[2]T[  1]L[1]D[ 8000][a][b][" + std::to_string(i) + "]\r\n";
  write_file(dir / "VANTRO.HST", file);
  ASSERT_EQ(load(), 5000);
  const std::size_t before = sim.console_output().size();
  EXPECT_EQ(save_history(ctx, 5000), SaveOutcome::saved);
  EXPECT_EQ(count_of(sim.console_output().substr(before), sjis("→")), 37);
  EXPECT_EQ(read_file(dir / "VANTRO.HST"), file);
}

TEST_F(SaveHistory, AReadOnlyFileIsKeptAndSoIsTheWork) {
  write_file(dir / "VANTRO.HST", "M[2]T[  1]L[1]D[ 8000][a][b][c]\r\n");
  ASSERT_EQ(load(), 1);
  // The drill has been here: the work file differs from the history file now.
  write_file(dir / "VANTRO2.$$$", std::string("\0\0\x40\x1f\0\0\x02\0\x03\x01", 10));
  const std::string header_work = read_file(dir / "VANTRO2.$$$");
  const std::string text_work = read_file(dir / "VANTRO1.$$$");
  ::chmod((dir / "VANTRO.HST").c_str(), 0444);
  sim.type(" ");

  EXPECT_EQ(save_history(ctx, 1), SaveOutcome::failed);
  EXPECT_EQ(read_file(dir / "VANTRO.HST"), "M[2]T[  1]L[1]D[ 8000][a][b][c]\r\n");
  EXPECT_EQ(mode_of(dir / "VANTRO.HST"), 0444U);
  EXPECT_EQ(read_file(dir / "VANTRO1.$$$"), text_work);
  EXPECT_EQ(read_file(dir / "VANTRO2.$$$"), header_work);
  const std::string screen = sim.screen().dump();
  EXPECT_NE(screen.find("    【  データファイル VANTRO.HST に書き込めませんでした。 】\n"
                        "        理由: アクセスが許可されていません\n"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("学習の記録は作業ファイルに残っています。"), std::string::npos);
  EXPECT_NE(screen.find("確認したら、何かキーを押して下さい。"), std::string::npos);
  EXPECT_FALSE(sim.key_waiting());
  // Nothing is left beside it: the history file and the deck's three work files.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 4);

  // Once the user has made it writable again, the same deck saves.
  ::chmod((dir / "VANTRO.HST").c_str(), 0644);
  EXPECT_EQ(save_history(ctx, 1), SaveOutcome::saved);
  EXPECT_EQ(read_file(dir / "VANTRO.HST"), "M[1]T[  2]L[3]D[ 8000][a][b][c]\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "VANTRO2.$$$"));
}

// Regression: a folder that could not be synced after the rename was passed over in silence.
// The file is written, so the save is done; the user learns that a power cut may undo it, and
// the work files stay on disk.
TEST_F(SaveHistory, AFolderThatCannotBeSyncedIsToldAndTheWorkFilesStay) {
  for (const char* operation : {"open", "fsync"}) {
    write_file(dir / "VANTRO.HST", "M[2]T[  1]L[1]D[ 8000][a][b][c]\r\n");
    ASSERT_EQ(load(), 1);
    write_file(dir / "VANTRO2.$$$", std::string("\0\0\x40\x1f\0\0\x02\0\x03\x01", 10));
    sim.sim_files().fail_file(dir.path().filename().string(), operation, EIO);
    sim.type(" ");

    EXPECT_EQ(save_history(ctx, 1), SaveOutcome::saved) << operation;
    sim.sim_files().clear_faults();
    EXPECT_EQ(read_file(dir / "VANTRO.HST"), "M[1]T[  2]L[3]D[ 8000][a][b][c]\r\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "VANTRO2.$$$")) << operation;
    const std::string screen = sim.screen().dump();
    EXPECT_NE(screen.find("    【  データファイル VANTRO.HST は書き込みましたが、未確定です。 】\n"
                          "        停電などがあると、この回の学習の記録が失われることがあります。"),
              std::string::npos)
        << screen;
  }
}

// Regression: the failure message was printed over the second page of the sub menu without
// clearing its rows, so the ends of the menu lines showed behind it.
TEST_F(SaveHistory, TheFailureMessageClearsTheMenuRowsItCovers) {
  write_file(dir / "VANTRO.HST", "M[2]T[  1]L[1]D[ 8000][a][b][c]\r\n");
  ASSERT_EQ(load(), 1);
  ::chmod((dir / "VANTRO.HST").c_str(), 0444);
  Console& console = ctx.console;
  console.clear_screen();
  for (int row = 1; row <= 20; ++row) {
    console.locate(row, 1);
    console.print(std::string(79, 'm'));
  }
  console.clear_message_lines();
  sim.type(" ");

  EXPECT_EQ(save_history(ctx, 1), SaveOutcome::failed);
  const Screen& screen = sim.screen();
  EXPECT_EQ(screen.row_text(11),
            "    *-------  [ VANTRO.HST ]を更新中です。 しばらくお待ち下さい。-------*");
  EXPECT_EQ(screen.row_text(12), "");
  const std::vector<std::string> message = {
      "    【  データファイル VANTRO.HST に書き込めませんでした。 】",
      "        理由: アクセスが許可されていません",
      "        学習の記録は作業ファイルに残っています。原因を取り除いてから、",
      "        もう一度終了または別のデータファイルを選択すると保存されます。",
      "    *--------         確認したら、何かキーを押して下さい。        -------*",
  };
  for (std::size_t i = 0; i < message.size(); ++i) {
    EXPECT_EQ(screen.row_text(13 + static_cast<int>(i)), message[i]) << "row " << 13 + i;
  }
  EXPECT_EQ(screen.row_text(18), std::string(79, 'm'));
}

TEST_F(SaveHistory, ALinkedFileIsReplacedWhereItLivesWithItsMode) {
  std::filesystem::create_directory(dir / "decks");
  write_file(dir / "decks" / "english.hst", "M[2]T[  1]L[1]D[ 8000][a][b][c]\r\n");
  ::chmod((dir / "decks" / "english.hst").c_str(), 0640);
  std::filesystem::create_symlink("decks/english.hst", dir / "VANTRO.HST");
  ASSERT_EQ(load(), 1);
  write_file(dir / "VANTRO2.$$$", std::string("\0\0\x40\x1f\0\0\x05\0\x03\x01", 10));

  EXPECT_EQ(save_history(ctx, 1), SaveOutcome::saved);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "VANTRO.HST"));
  EXPECT_EQ(read_file(dir / "decks" / "english.hst"), "M[1]T[  5]L[3]D[ 8000][a][b][c]\r\n");
  EXPECT_EQ(mode_of(dir / "decks" / "english.hst"), 0640U);
}

// The drill's grade of the one card of a deck loaded from kOneCard: 5 reviews, level 3.
const std::string kOneCard = "M[2]T[  1]L[1]D[ 8000][a][b][c]\r\n";
const std::string kOneCardGraded = "M[1]T[  5]L[3]D[ 8000][a][b][c]\r\n";
void grade_the_card(const std::filesystem::path& dir) {
  write_file(dir / "VANTRO2.$$$", std::string("\0\0\x40\x1f\0\0\x05\0\x03\x01", 10));
}

// Regression: a save wrote over whatever another program had put into the history file since
// the load, and said nothing.
TEST_F(SaveHistory, AHistoryFileChangedSinceTheLoadIsKeptAndTheDeckGoesBeside) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> change;
  };
  const std::string other = "M[2]T[  9]L[6]D[ 9000][x][y][z]\r\n";
  const std::vector<Case> cases = {
      {"written over in place, with as many bytes",
       [&](const auto& path) { write_file(path, other); }},
      {"written over with its time set back",
       [&](const auto& path) {
         struct stat st {};
         ::stat(path.c_str(), &st);
         write_file(path, other);
         const struct timespec times[2] = {st.st_atim, st.st_mtim};
         ::utimensat(AT_FDCWD, path.c_str(), times, 0);
       }},
      {"replaced by another file",
       [&](const auto& path) {
         write_file(path.string() + ".new", kOneCard);
         std::filesystem::rename(path.string() + ".new", path);
       }},
      {"grown by a card", [&](const auto& path) { write_file(path, kOneCard + other); }},
      {"a folder now",
       [](const auto& path) {
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
       }},
  };
  for (const Case& c : cases) {
    TempDir here;
    SimMachine machine;
    Context run{machine, desktop_edition(), here.path()};
    run.deck_files.history = "VANTRO.HST";
    write_file(here / "VANTRO.HST", kOneCard);
    ASSERT_EQ(load_history(run), 1) << c.name;
    grade_the_card(here.path());
    c.change(here / "VANTRO.HST");
    const std::string on_disk = std::filesystem::is_directory(here / "VANTRO.HST")
                                    ? std::string("a folder")
                                    : read_file(here / "VANTRO.HST");
    machine.type(" ");

    EXPECT_EQ(save_history(run, 1), SaveOutcome::saved_beside) << c.name;
    // Nothing the other program wrote is lost, and nothing of the session either.
    if (on_disk != "a folder") {
      EXPECT_EQ(read_file(here / "VANTRO.HST"), on_disk) << c.name;
    }
    EXPECT_EQ(read_file(here / "VANTRO.HST.20261220-0900"), kOneCardGraded) << c.name;
    EXPECT_EQ(run.saved_beside, "VANTRO.HST.20261220-0900") << c.name;
    EXPECT_FALSE(run.work) << c.name;
    EXPECT_FALSE(run.history_lock) << c.name;
    const std::string screen = machine.screen().dump();
    EXPECT_NE(screen.find(
                  "    【  データファイル VANTRO.HST は、読み込んだ後で書き換えられています。 】\n"
                  "        書き換えた内容を残すため、この回の学習の記録は別の名前で保存しました。\n"
                  "        保存したファイル: VANTRO.HST.20261220-0900\n"
                  "        二つを一つにするには、このフォルダで次のように入力して下さい。\n"
                  "    vantro-deck merge VANTRO.HST VANTRO.HST.20261220-0900 -o VANTRO.HST\n"
                  "    *--------         確認したら、何かキーを押して下さい。"),
              std::string::npos)
        << c.name << "\n"
        << screen;
    EXPECT_FALSE(machine.key_waiting()) << c.name;
  }
}

TEST_F(SaveHistory, AHistoryFileTouchedByNobodyIsSavedOverAndOneDeletedIsMadeAgain) {
  for (const bool deleted : {false, true}) {
    TempDir here;
    SimMachine machine;
    Context run{machine, desktop_edition(), here.path()};
    run.deck_files.history = "VANTRO.HST";
    write_file(here / "VANTRO.HST", kOneCard);
    ASSERT_EQ(load_history(run), 1);
    grade_the_card(here.path());
    // Read by another program, its mode changed: neither writes to it.
    EXPECT_EQ(read_file(here / "VANTRO.HST"), kOneCard);
    ::chmod((here / "VANTRO.HST").c_str(), 0640);
    if (deleted) std::filesystem::remove(here / "VANTRO.HST");

    EXPECT_EQ(save_history(run, 1), SaveOutcome::saved) << deleted;
    EXPECT_EQ(read_file(here / "VANTRO.HST"), kOneCardGraded) << deleted;
    EXPECT_FALSE(run.saved_beside) << deleted;
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(here.path())) {
      (void)entry;
      ++entries;
    }
    EXPECT_EQ(entries, 1) << deleted;
  }
}

TEST_F(SaveHistory, AHistoryFileThatCannotBeReadBackKeepsTheWork) {
  write_file(dir / "VANTRO.HST", kOneCard);
  ASSERT_EQ(load(), 1);
  grade_the_card(dir.path());
  sim.sim_files().fail_file("VANTRO.HST", "pread", EIO);
  sim.type(" ");
  EXPECT_EQ(save_history(ctx, 1), SaveOutcome::failed);
  EXPECT_EQ(read_file(dir / "VANTRO.HST"), kOneCard);
  EXPECT_TRUE(ctx.work);
  EXPECT_NE(sim.screen().dump().find(
                "    【  データファイル VANTRO.HST を読めないため、書き込みませんでした。 】\n"
                "        理由: ディスクの読み書きに失敗しました\n"
                "        学習の記録は作業ファイルに残っています。"),
            std::string::npos)
      << sim.screen().dump();
  sim.sim_files().clear_faults();
  EXPECT_EQ(save_history(ctx, 1), SaveOutcome::saved);
  EXPECT_EQ(read_file(dir / "VANTRO.HST"), kOneCardGraded);
}

}  // namespace
}  // namespace vantro
