// The order of the start-up steps per machine, what shutdown undoes, and the load loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "program/load_loop.h"
#include "run/context.h"
#include "tests/startup/startup_support.h"

namespace vantro::test {
namespace {

const std::string kMouseHeading = "          【  マウスを使用することもできます。使用しますか？ 】";
const std::string kWorkDriveHeading =
    "        【  作業用ファイルのドライブを以下の中から選択してください。】";

std::size_t position_of(const std::string& out, std::string_view what, std::size_t from = 0) {
  return out.find(what, from);
}

TEST(StartupSequence, FirstStartRunsThePc98StandardMachineSteps) {
  StartupRun run;
  run.sim.type(kRet);
  EXPECT_TRUE(run.desktop().waiting_for_input);
  const std::string& out = run.sim.console_output();
  // After the title: cursor off, function-key line off, then the mouse question.
  const std::size_t title_end = position_of(out, "\033[9;30H");
  const std::size_t cursor_off = position_of(out, "\033[>5h", title_end);
  const std::size_t key_line_off = position_of(out, "\033[>1h", title_end);
  ASSERT_NE(cursor_off, std::string::npos);
  ASSERT_NE(key_line_off, std::string::npos);
  EXPECT_LT(cursor_off, key_line_off);
  EXPECT_EQ(run.sim.screen().row_text(3), kMouseHeading);
  EXPECT_FALSE(run.sim.screen().function_key_line());
  EXPECT_FALSE(run.sim.video_mode().has_value());
}

TEST(StartupSequence, IbmStartSetsTheColourScreenAndTheBiosCursor) {
  StartupRun run;
  run.system_file("4\r\n0\r\n");
  run.sim.type(kRet);
  EXPECT_TRUE(run.desktop().waiting_for_input);
  EXPECT_EQ(run.sim.video_mode(), 0x0E);
  EXPECT_EQ(run.sim.background_colour(), 1);
  EXPECT_TRUE(run.sim.cursor_hidden_by_bios());
  EXPECT_EQ(run.sim.screen().row_text(3), kMouseHeading);
  EXPECT_EQ(run.sim.console_output().find("\033[>"), std::string::npos);
}

TEST(StartupSequence, Type3MachinesSendOnlyThePlainSequencesAndSkipTheMouse) {
  const std::regex plain("\033\\[(0m|2J|1;1H|K|[0-9]+;[0-9]+H)");
  struct Case {
    bool palm;
    std::optional<std::string_view> file;
  };
  const Case cases[] = {
      {false, "3\r\n0\r\n"}, {false, "3\r\n2\r\n"}, {true, std::nullopt}, {true, "0\r\n4\r\n"}};
  for (const Case& c : cases) {
    StartupRun run;
    if (c.file) run.system_file(*c.file);
    run.sim.type(kRet);  // title
    run.sim.type(kRet);  // work drive: the current folder
    run.sim.type(kEsc);  // flip interval: leave through shutdown
    EXPECT_EQ((c.palm ? run.palm() : run.desktop()).exit_status, 0);
    const std::string& out = run.sim.console_output();
    for (const std::string& sequence : escape_sequences(out)) {
      EXPECT_TRUE(std::regex_match(sequence, plain)) << testing::PrintToString(sequence);
    }
    EXPECT_EQ(out.find(sjis(kMouseHeading)), std::string::npos);
    EXPECT_NE(out.find(sjis(kWorkDriveHeading)), std::string::npos);
    EXPECT_FALSE(run.sim.video_mode().has_value());
    EXPECT_FALSE(run.sim.cursor_hidden_by_bios());
    EXPECT_EQ(after_last_clear(out), "");  // shutdown sends nothing before it exits
  }
}

TEST(Shutdown, UndoesWhatStartUpChangedPerMachine) {
  struct Case {
    std::string_view file;
    std::string_view after_clear;
    std::optional<std::uint8_t> video_mode;
    std::optional<std::uint8_t> background;
  };
  const Case cases[] = {
      {"0\r\n0\r\n", "\033[>1l\033[>5l", std::nullopt, std::nullopt},
      {"1\r\n0\r\n", "\033[>1l\033[>5l", std::nullopt, std::nullopt},
      {"2\r\n0\r\n", "\033[>1l\033[>5l", std::nullopt, std::nullopt},
      {"3\r\n1\r\n", "", std::nullopt, std::nullopt},
      {"4\r\n0\r\n", "", 0x0E, 0},
  };
  for (const Case& c : cases) {
    StartupRun run;
    run.system_file(c.file);
    run.sim.type(kRet);                        // title
    if (c.file[0] != '3') run.sim.type(kRet);  // no mouse
    run.sim.type(kEsc);                        // work drive
    EXPECT_EQ(run.desktop().exit_status, 0) << c.file;
    EXPECT_EQ(after_last_clear(run.sim.console_output()), c.after_clear) << c.file;
    EXPECT_EQ(run.sim.video_mode(), c.video_mode) << c.file;
    EXPECT_EQ(run.sim.background_colour(), c.background) << c.file;
    EXPECT_FALSE(run.sim.cursor_hidden_by_bios()) << c.file;
    EXPECT_TRUE(run.sim.screen().function_key_line()) << c.file;
  }
}

TEST(Shutdown, PalmtopOnlyEnds) {
  StartupRun run;
  run.system_file("3\r\n2\r\n");
  run.sim.type(kRet);
  run.sim.type(kEsc);
  EXPECT_EQ(run.palm().exit_status, 0);
  EXPECT_EQ(after_last_clear(run.sim.console_output()), "");
}

// A history file of `cards` well-formed lines.
std::string history_of(int cards) {
  std::string out;
  for (int i = 0; i < cards; ++i) {
    out += "M[ ]T[  1]L[1]D[8000][n][word" + std::to_string(i) + "][meaning]\r\n";
  }
  return out;
}

TEST(LoadLoop, CatalogueComesBackUntilADeckWithCardsLoads) {
  TempDir dir;
  write_file(dir / "VANTRO.HST", history_of(3));
  write_file(dir / "VANTRO2.HST", "");
  SimMachine sim;
  Context ctx(sim, desktop_edition(), dir.path());
  ctx.card_order_table.fill(4321);
  sim.type("1 ");  // a missing file: its listing, then a key
  sim.type("2");   // an empty file loads no card
  sim.type("0");
  load_deck(ctx);
  EXPECT_EQ(ctx.settings.card_count, 3);
  EXPECT_EQ(ctx.deck_files.history, "VANTRO.HST");
  EXPECT_EQ(ctx.card_order_table[0], 0);
  EXPECT_EQ(ctx.card_order_table[1], 1);
  EXPECT_EQ(ctx.card_order_table[2], 2);
  EXPECT_EQ(ctx.card_order_table[3], 4321);
  // Every pass began on a cleared screen with one line feed before the catalogue.
  const std::string& out = sim.console_output();
  std::size_t passes = 0;
  for (std::size_t at = out.find("\033[2J\n"); at != std::string::npos;
       at = out.find("\033[2J\n", at + 1)) {
    ++passes;
  }
  EXPECT_EQ(passes, 3U);
}

TEST(LoadLoop, OrderTableIsIdentityWhateverTheLastDeckLeft) {
  TempDir dir;
  write_file(dir / "VANTRO.HST", history_of(5));
  SimMachine sim;
  Context ctx(sim, desktop_edition(), dir.path());
  for (std::size_t i = 0; i < ctx.card_order_table.size(); ++i) {
    ctx.card_order_table[i] = static_cast<std::uint16_t>(ctx.card_order_table.size() - i);
  }
  sim.type("0");
  load_deck(ctx);
  for (std::uint16_t i = 0; i < 5; ++i) EXPECT_EQ(ctx.card_order_table[i], i);
}

TEST(StartupSequence, WholeStartReachesTheMainMenuWithWorkFilesOnTheChosenDrive) {
  TempDir drive_c;
  StartupRun run;
  run.system_file("3\r\n0\r\n");
  write_file(run.dir / "VANTRO.HST", history_of(2));
  run.sim.set_drive(3, drive_c.path());
  run.sim.type(kRet);  // title
  run.sim.type("c");   // work drive C
  run.sim.type("3");   // flip after three seconds
  run.sim.type("0");   // VANTRO.HST
  EXPECT_TRUE(run.desktop().waiting_for_input);
  EXPECT_TRUE(std::filesystem::exists(drive_c / "VANTRO1.$$$"));
  EXPECT_TRUE(std::filesystem::exists(drive_c / "VANTRO2.$$$"));
  EXPECT_FALSE(std::filesystem::exists(run.dir / "VANTRO1.$$$"));
}

}  // namespace
}  // namespace vantro::test
