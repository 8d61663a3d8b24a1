#include "cards/history_load.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cards/missing_file_listing.h"
#include "console/text.h"
#include "editions/desktop/desktop_edition.h"
#include "platform/screen/screen.h"
#include "platform/sim/sim_machine.h"
#include "records/records.h"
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

std::vector<HeaderRecord> header_records(const std::filesystem::path& path) {
  const std::string bytes = read_file(path);
  std::vector<HeaderRecord> out;
  for (std::size_t at = 0; at + kHeaderRecordSize <= bytes.size(); at += kHeaderRecordSize) {
    std::array<std::byte, kHeaderRecordSize> record;
    std::memcpy(record.data(), bytes.data() + at, kHeaderRecordSize);
    out.push_back(decode_header(record));
  }
  return out;
}

std::vector<TextRecord> text_records(const std::filesystem::path& path) {
  const std::string bytes = read_file(path);
  std::vector<TextRecord> out;
  for (std::size_t at = 0; at + kTextRecordSize <= bytes.size(); at += kTextRecordSize) {
    std::array<std::byte, kTextRecordSize> record;
    std::memcpy(record.data(), bytes.data() + at, kTextRecordSize);
    out.push_back(decode_text(record));
  }
  return out;
}

class LoadHistory : public test::HistoryFolder {};

TEST_F(LoadHistory, WritesTheCardsInRegistrationOrder) {
  // Nine cards, blank lines between them, LF and CR LF ends, one over-long line.
  const std::string long_item3(200, 'w');
  std::string file =
      "M[]T[]L[]D[][\x82\xe8\x82\xf1\x82\xb2][][apple]\r\n"
      "\r\n"
      "M[0]T[0]L[7]D[100][a][b][c]\n"
      "M[1]T[  12]L[6]D[32000][a][b][c]\r\n"
      "   \r\n"
      "M[2]T[3]L[2]D[-25536][a][b][c]\r\n"
      "M[2]T[3]L[2]D[9000][" +
      std::string(29, 'x') +
      "\x82\xa9yyyy][b][c][fourth]\r\n"
      "M[2]T[3]L[2]D[9000][a][b][" +
      long_item3 +
      "]\r\n"
      "M[1]T[4]L[3]D[300000][a][b][c]\r\n"
      "M[1]T[4]L[3]D[9000][a][b][c]\r\n"
      "M[1]T[4]L[3]D[9000][a][b][last";
  write_file(dir / "vantro.hst", file);

  // Two lines hold text the format cannot keep; RET loads the deck all the same.
  sim.type("\r");
  ASSERT_EQ(load(), 9);
  EXPECT_NE(sim.screen().dump().find(
                "【  データファイル VANTRO.HST の 2 行は、一部の文字を保存できません。 】\n"
                "        最初は 7 行目です。"),
            std::string::npos)
      << sim.screen().dump();
  const std::vector<HeaderRecord> headers = header_records(dir / "VANTRO2.$$$");
  const std::vector<HeaderRecord> expected = {
      {0, 8000, 1, 1, kNotMarked}, {1, 8000, 1, 1, kNotMarked}, {2, 32000, 12, 6, kMarked},
      {3, 8000, 3, 2, kNotMarked}, {4, 9000, 3, 2, kNotMarked}, {5, 9000, 3, 2, kNotMarked},
      {6, 300000, 4, 3, kMarked},  {7, 9000, 4, 3, kMarked},    {8, 9000, 4, 3, kMarked},
  };
  EXPECT_EQ(headers, expected);
  const std::vector<TextRecord> texts = text_records(dir / "VANTRO1.$$$");
  ASSERT_EQ(texts.size(), 9U);
  EXPECT_EQ(item_text(texts[0].item1), "\x82\xe8\x82\xf1\x82\xb2");
  EXPECT_EQ(item_text(texts[0].item2), "");
  EXPECT_EQ(item_text(texts[0].item3), "apple");
  EXPECT_EQ(item_text(texts[4].item1), std::string(29, 'x'));
  EXPECT_EQ(item_text(texts[5].item3), std::string(50, 'w'));
  EXPECT_EQ(item_text(texts[8].item3), "last");
  EXPECT_EQ(ctx.level_counts, (LevelCounts{2, 3, 3, 0, 0, 1}));
  // One mark for cards 0, 4 and 8.
  EXPECT_EQ(count_of(sim.console_output(), sjis("→")), 3);
  EXPECT_NE(sim.screen().dump().find(
                "【  データファイル VANTRO.HST を読み込んで作業ファイルを生成中です。 】"),
            std::string::npos);
}

TEST_F(LoadHistory, ReplacesLeftoverWorkFiles) {
  write_file(dir / "VANTRO1.$$$", std::string(kTextRecordSize * 4, 'O'));
  write_file(dir / "VANTRO2.$$$", std::string(kHeaderRecordSize * 4, 'O'));
  write_file(dir / "VANTRO.HST", "M[1]T[1]L[1]D[9000][a][b][c]\r\n");
  ASSERT_EQ(load(), 1);
  EXPECT_EQ(read_file(dir / "VANTRO1.$$$").size(), kTextRecordSize);
  EXPECT_EQ(header_records(dir / "VANTRO2.$$$"),
            (std::vector<HeaderRecord>{{0, 9000, 1, 1, kMarked}}));
}

TEST_F(LoadHistory, AnEmptyFileLoadsNoCardsAndSaysNothing) {
  write_file(dir / "VANTRO3.HST", "\r\n\r\n");
  write_file(dir / "VANTRO1.$$$", "stale");
  EXPECT_EQ(load("VANTRO3.HST"), 0);
  EXPECT_EQ(read_file(dir / "VANTRO1.$$$"), "");
  EXPECT_EQ(read_file(dir / "VANTRO2.$$$"), "");
  EXPECT_EQ(sim.screen().row_text(4), "                      <<<< 　しばらくお待ち下さい  >>>>")
      << sim.screen().dump();
  EXPECT_EQ(sim.screen().row_text(5), "");
}

// Regression: a history file that was no file, or could not be read, brought the catalogue
// back without a word. A FIFO must not hang the load, a device must not fill the memory.
TEST_F(LoadHistory, AHistoryFileThatCannotBeReadSaysWhy) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a FIFO", [](const auto& path) { ::mkfifo(path.c_str(), 0600); },
       "通常のファイルではありません（FIFO やデバイスなど）"},
      {"a device", [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); },
       "通常のファイルではありません（FIFO やデバイスなど）"},
      {"a folder", [](const auto& path) { std::filesystem::create_directory(path); },
       "同じ名前のディレクトリがあります"},
      {"a symbolic link loop",
       [](const auto& path) { std::filesystem::create_symlink(path.filename(), path); },
       "シンボリックリンクが循環しています"},
      {"a file nobody may read",
       [](const auto& path) {
         write_file(path, "M[1]T[2]L[3]D[9000][a][b][c]\r\n");
         std::filesystem::permissions(path, std::filesystem::perms::none);
       },
       "アクセスが許可されていません"},
  };
  for (const Case& c : cases) {
    TempDir here;
    SimMachine machine;
    Context run{machine, desktop_edition(), here.path()};
    c.make(here / "VANTRO.HST");
    // The superuser reads whatever the permissions say: the refusal comes from the sim then.
    if (std::string_view(c.name) == "a file nobody may read" && ::geteuid() == 0) {
      machine.sim_files().fail_file("VANTRO.HST", "open", EACCES);
    }
    machine.type(" ");
    run.deck_files.history = "VANTRO.HST";
    EXPECT_EQ(load_history(run), 0) << c.name;
    EXPECT_FALSE(run.work) << c.name;
    const std::string screen = machine.screen().dump();
    EXPECT_NE(screen.find("    【  データファイル VANTRO.HST を読み込めませんでした。 】\n"
                          "        理由: " +
                          std::string(c.reason) +
                          "\n"
                          "        このファイルは読み込まずに、データファイルの選択に戻ります。\n"
                          "    *--------         確認したら、何かキーを押して下さい。"),
              std::string::npos)
        << c.name << "\n"
        << screen;
    EXPECT_FALSE(machine.key_waiting()) << c.name;
  }
}

TEST_F(LoadHistory, RefusesAFileItCouldNotSaveBackWhole) {
  struct Case {
    const char* name;
    std::string file;
    std::string message;
  };
  std::string too_many;
  for (int i = 0; i < 5001; ++i) too_many += "M[2]T[1]L[1]D[9000][a][b][c]\r\n";
  const std::vector<Case> cases = {
      {"a line without seven fields",
       "M[1]T[1]L[1]D[9000][a][b][c]\r\n\r\nM[1]T[1]L[1]D[9000][a][b]\r\nM[1]T[1]L[1]D[9000][a][b]["
       "c]\r\n",
       "【  データファイル VANTRO.HST の 3 行目は、カードの形になっていません。 】"},
      {"a line of plain text", "just a note\r\n",
       "【  データファイル VANTRO.HST の 1 行目は、カードの形になっていません。 】"},
      {"more than 5000 cards", too_many,
       "【  データファイル VANTRO.HST は 5001 行目で 5000 枚を超えています。 】"},
      // Read as Shift-JIS, its characters would be cut in half by the next save.
      {"a UTF-8 file", "M[2]T[1]L[1]D[9000][りんご][apple][林檎]\r\n",
       "【  データファイル VANTRO.HST は UTF-8 で書かれています。 】"},
      {"a UTF-8 file marked by its BOM", "\xEF\xBB\xBFM[2]T[1]L[1]D[9000][a][b][c]\r\n",
       "【  データファイル VANTRO.HST は UTF-8 で書かれています。 】"},
      {"a file far larger than any deck", std::string((4 << 20) + 1, ' '),
       "【  データファイル VANTRO.HST は大きすぎます（4096 Ｋバイトまで）。 】"},
  };
  for (const Case& c : cases) {
    TempDir here;
    SimMachine machine;
    Context run{machine, desktop_edition(), here.path()};
    write_file(here / "VANTRO.HST", c.file);
    machine.type(" ");
    run.deck_files.history = "VANTRO.HST";
    EXPECT_EQ(load_history(run), 0) << c.name;
    const std::string screen = machine.screen().dump();
    EXPECT_NE(screen.find(c.message), std::string::npos) << c.name << "\n" << screen;
    EXPECT_NE(screen.find("確認したら、何かキーを押して下さい。"), std::string::npos) << c.name;
    EXPECT_EQ(read_file(here / "VANTRO.HST"), c.file) << c.name;
    EXPECT_EQ(run.level_counts, LevelCounts{}) << c.name;
    // The key was taken: the script is used up, and the program goes on.
    EXPECT_FALSE(machine.key_waiting());
  }
}

TEST_F(LoadHistory, ACarriageReturnWithoutALineFeedEndsALine) {
  // A file saved with old Macintosh line ends holds one card a line, as any other.
  write_file(dir / "VANTRO.HST", "M[1]T[2]L[3]D[9000][a][b][c]\rM[2]T[1]L[1]D[9000][d][e][f]\r");
  ASSERT_EQ(load(), 2);
  const std::vector<TextRecord> texts = text_records(dir / "VANTRO1.$$$");
  EXPECT_EQ(item_text(texts[1].item3), "f");
}

TEST_F(LoadHistory, TextTheFormatCannotKeepIsShownBeforeTheDeckLoads) {
  const std::string file =
      "M[1]T[2]L[3]D[9000][a][b][c]\r\n"
      "M[1]T[2]L[3]D[9000][a][b][c]   \r\n"  // spaces after the last field are no text
      "M[1]T[2]L[3]D[9000][a][b][c]M[2]T[1]L[1]D[9000][d][e][f]\r\n"
      "M[1]T[2]L[3]D[9000][" +
      std::string(31, 'x') + "][b][c]\r\n";
  write_file(dir / "VANTRO.HST", file);
  // Other keys do nothing; ESC goes back to the catalogue with nothing loaded.
  sim.type("x\x1b");
  EXPECT_EQ(load(), 0);
  const std::string screen = sim.screen().dump();
  EXPECT_NE(
      screen.find("    【  データファイル VANTRO.HST の 2 行は、一部の文字を保存できません。 】\n"
                  "        最初は 3 行目です。項目の長さ（30・40・50バイト）を超えた部分と\n"
                  "        ７つ目の ] より後ろの文字は、読み込むと失われます。\n"
                  "        ( RET ) このまま読み込む       ( ESC ) データファイルの選択に戻る"),
      std::string::npos)
      << screen;
  EXPECT_FALSE(ctx.work);
  EXPECT_FALSE(std::filesystem::exists(dir / "VANTRO1.$$$"));
  EXPECT_EQ(read_file(dir / "VANTRO.HST"), file);
  EXPECT_EQ(ctx.level_counts, LevelCounts{});

  sim.type("\r");
  EXPECT_EQ(load(), 4);
}

TEST_F(LoadHistory, ADriveWithoutRoomForTheWorkFilesRefusesTheLoad) {
  write_file(dir / "VANTRO.HST", "M[1]T[2]L[3]D[9000][a][b][c]\r\n");
  struct Case {
    int drive;
    int error;
    std::string reason;  // and the room needed, when room is what failed
  };
  const Case cases[] = {
      {0, ENOSPC,
       "        理由: ディスクの空き領域が足りません\n"
       "        現行ドライブに 1 Ｋバイトの空き領域が必要です。"},
      {3, ENOSPC,
       "        理由: ディスクの空き領域が足りません\n"
       "        ドライブ C に 1 Ｋバイトの空き領域が必要です。"},
      // Regression: a disk that failed to write was said to want free room.
      {5, EIO, "        理由: ディスクの読み書きに失敗しました"},
  };
  for (const Case& c : cases) {
    ctx.work_files.drive = c.drive;
    sim.sim_files().fail_file("VANTRO2.$$$", "allocate", c.error);
    sim.type(" ");
    EXPECT_EQ(load(), 0);
    sim.sim_files().clear_faults();
    const std::string screen = sim.screen().dump();
    EXPECT_NE(screen.find("    【  作業ファイル VANTRO2.$$$ の領域を確保できませんでした。 】\n" +
                          c.reason +
                          "\n        このファイルは読み込まずに、データファイルの選択に戻ります。"),
              std::string::npos)
        << screen;
    EXPECT_FALSE(ctx.work);
    EXPECT_FALSE(std::filesystem::exists(dir / "VANTRO1.$$$"));
  }
}

TEST_F(LoadHistory, AFileOf5000CardsLoads) {
  std::string file;
  for (int i = 0; i < 5000; ++i) file += "M[2]T[1]L[2]D[9000][a][b][c]\r\n";
  write_file(dir / "VANTRO.HST", file + "\r\n");
  EXPECT_EQ(load(), 5000);
  EXPECT_EQ(ctx.level_counts[1], 5000);
}

TEST_F(LoadHistory, MissingFileListsTheHistoryFilesThatExist) {
  write_file(dir / "VANTRO.HST", std::string(1234, 'a'));
  write_file(dir / "words.hSt", std::string(1234567, 'b'));
  write_file(dir / "VANTRO.LST", "titles");
  write_file(dir / "list", "a user's file");
  std::filesystem::create_directory(dir / "folder.hst");
  // 2026-12-19 16:04 in Japan.
  for (const char* name : {"VANTRO.HST", "words.hSt"}) {
    const struct timespec times[2] = {{1797663840, 0}, {1797663840, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / name).c_str(), times, 0), 0);
  }
  sim.type_at(5, "x");

  EXPECT_EQ(load("VANTRO7.HST"), 0);
  const std::string expected =
      "VANTRO.HST                    1,234  2026-12-19  16:04\n"
      "words.hSt                 1,234,567  2026-12-19  16:04\n"
      "         2 個のファイル\n"
      "    *--------         確認したら、何かキーを押して下さい。        -------*\n";
  EXPECT_EQ(sim.screen().dump(), expected + std::string(21, '\n'));
  EXPECT_NE(sim.console_output().find(sjis(
                "           【    カレントディレクトリーに VANTRO7.HST が見つかりません。   】\n"
                "               <<<  存在するファイルの中から選択してください >>>\n")),
            std::string::npos);
  EXPECT_GE(sim.elapsed(), 1.0);
  EXPECT_EQ(read_file(dir / "list"), "a user's file");
  EXPECT_FALSE(std::filesystem::exists(dir / "VANTRO1.$$$"));
  EXPECT_EQ(ctx.level_counts, LevelCounts{});
}

// Regression: control characters of a file name went to the console as they were, so a
// name holding an escape sequence could clear the screen or move the cursor.
TEST_F(LoadHistory, MissingFileListingDropsControlCharactersOfNames) {
  write_file(dir / "a\x1b[2J\tb.hst", "");
  write_file(dir / "c\nd.HST", "");
  std::vector<std::string> names;
  for (const std::string& line : history_file_listing(dir.path(), sim)) {
    names.push_back(line.substr(0, line.find(' ')));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a[2Jb.hst", "cd.HST", ""}));
  for (const std::string& line : history_file_listing(dir.path(), sim)) {
    EXPECT_EQ(std::count_if(line.begin(), line.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
              0)
        << line;
  }
}

TEST_F(LoadHistory, MissingFileWithNoHistoryFilesAtAll) {
  sim.type("x");
  EXPECT_EQ(load("VANTRO10.HST"), 0);
  EXPECT_EQ(sim.screen().row_text(1), "     履歴ファイル (*.HST) はありません。");
  EXPECT_EQ(sim.screen().row_text(2),
            "    *--------         確認したら、何かキーを押して下さい。        -------*");
}

}  // namespace
}  // namespace vantro
