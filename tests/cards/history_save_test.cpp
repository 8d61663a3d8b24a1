#include "cards/history_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

TEST_F(SaveHistory, AFileThatCannotBeCreatedKeepsTheWork) {
  write_file(dir / "VANTRO.HST", "M[2]T[  1]L[1]D[ 8000][a][b][c]\r\n");
  ASSERT_EQ(load(), 1);
  // The deck's history file has become a folder meanwhile.
  std::filesystem::remove(dir / "VANTRO.HST");
  std::filesystem::create_directory(dir / "VANTRO.HST");
  sim.type(" ");
  EXPECT_EQ(save_history(ctx, 1), SaveOutcome::failed);
  EXPECT_TRUE(std::filesystem::exists(dir / "VANTRO1.$$$"));
  EXPECT_TRUE(std::filesystem::exists(dir / "VANTRO2.$$$"));
  EXPECT_NE(sim.screen().dump().find("理由: 同じ名前のディレクトリがあります"), std::string::npos);
}

}  // namespace
}  // namespace vantro
