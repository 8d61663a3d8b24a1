// Every file operation of the load, each reordering, the drill's write-back and the save,
// failed in turn: the history file never changes unless the save succeeded, the deck is either
// as it was or as it should be, and the user is told whenever something did not happen.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cards/history_load.h"
#include "cards/history_save.h"
#include "cards/ordering.h"
#include "cards/sort_deck.h"
#include "console/program_exit.h"
#include "console/text.h"
#include "editions/desktop/desktop_edition.h"
#include "menus/deck_change.h"
#include "platform/sim/sim_machine.h"
#include "run/context.h"
#include "study/study_drill.h"
#include "tests/support/review_log_rows.h"
#include "tests/support/scenario.h"
#include "tests/support/work_deck.h"

namespace vantro {
namespace {

using test::read_file;
using test::write_file;

// Cards with every status field in use; card 3's marker and level differ from the rest.
const std::string kHistory =
    "M[1]T[  3]L[2]D[300000][a][apple][りんご]\r\n"
    "M[2]T[  7]L[5]D[300100][b][bear][くま]\r\n"
    "M[1]T[  1]L[1]D[300050][c][cat][ねこ]\r\n"
    "M[2]T[ 12]L[6]D[299000][d][dog][いぬ]\r\n"
    "M[1]T[  2]L[3]D[300010][e][eel][うなぎ]\r\n";

const std::string kConfirm = "確認したら、何かキーを押して下さい。";

struct Fault {
  int error;
  bool short_transfer;
};

// Plain errors and short transfers that then fail, with the errors a full or failing disk gives.
const Fault kFaults[] = {{ENOSPC, false}, {EIO, false}, {EIO, true}, {EDQUOT, true}};

std::string history_bytes() {
  std::string bytes;
  for (char c : kHistory) bytes += c;
  // The items are written above as UTF-8 for reading; the file holds them as CP932.
  std::string out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t open = bytes.find('[', at);
    if (open == std::string::npos) break;
    out += bytes.substr(at, open - at);
    const std::size_t close = bytes.find(']', open);
    out += '[' + sjis(bytes.substr(open + 1, close - open - 1)) + ']';
    at = close + 1;
  }
  out += bytes.substr(at);
  return out;
}

// One context on the sim in a folder of its own, with the history file written.
struct Trial {
  Trial() : ctx(sim, desktop_edition(), dir.path()) {
    ctx.settings.start_time = sim.calendar_seconds() - 77;
    write_file(dir / "VANTRO.HST", history_bytes());
  }
  int load() {
    ctx.settings.card_count = static_cast<std::int16_t>(load_history(ctx));
    for (int i = 0; i < ctx.settings.card_count; ++i) {
      ctx.card_order_table[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);
    }
    return ctx.settings.card_count;
  }
  bool told() const { return sim.screen().dump().find(kConfirm) != std::string::npos; }
  // What the screen showed since `from` bytes of output, including lines scrolled away.
  bool printed(std::string_view utf8) const {
    return sim.console_output().find(sjis(utf8)) != std::string::npos;
  }

  test::TempDir dir;
  SimMachine sim;
  Context ctx;
};

// Runs `step` with the k-th operation failing, for k = 1, 2, ... until the step makes fewer
// than k operations; `check` sees each run. Returns how many operations the step makes.
int fail_each_operation(const Fault& fault, const std::function<void(Trial&)>& prepare,
                        const std::function<void(Trial&)>& step,
                        const std::function<void(Trial&, const std::string&)>& check) {
  for (int k = 1;; ++k) {
    Trial run;
    prepare(run);
    run.sim.type(std::string(4, ' '));  // keys for the messages that wait for one
    run.sim.sim_files().fail_operation(k, fault.error, fault.short_transfer);
    step(run);
    if (!run.sim.sim_files().fault_hit()) return k - 1;
    const std::string failed = run.sim.sim_files().log().at(static_cast<std::size_t>(k - 1));
    check(run, failed);
    if (::testing::Test::HasFatalFailure()) return k;
  }
}

TEST(WorkFileFaults, ALoadEitherLoadsTheWholeDeckOrLoadsNothingAndSaysWhy) {
  for (const Fault& fault : kFaults) {
    int refused = 0;
    const int operations = fail_each_operation(
        fault, [](Trial&) {},
        [](Trial& run) {
          try {
            run.load();
          } catch (const ProgramExit& exit) {
            // A work file that cannot be made: the program ends with the message kept.
            EXPECT_EQ(exit.status, 1);
            EXPECT_NE(run.sim.parting_message().find(sjis("オープン できません")),
                      std::string::npos);
          }
        },
        [&refused](Trial& run, const std::string& failed) {
          EXPECT_EQ(read_file(run.dir / "VANTRO.HST"), history_bytes()) << failed;
          if (run.ctx.settings.card_count == 5) {
            // The operation that failed did not matter (a leftover that was not there).
            ASSERT_TRUE(run.ctx.work) << failed;
            const std::vector<HeaderRecord> headers = test::deck_headers(run.ctx);
            EXPECT_EQ(headers[3], (HeaderRecord{3, 299000, 12, 6, kNotMarked})) << failed;
            return;
          }
          ++refused;
          EXPECT_EQ(run.ctx.settings.card_count, 0) << failed;
          EXPECT_FALSE(run.ctx.work) << failed;
          // Every failure is reported, the history file's own included.
          if (run.sim.parting_message().empty()) {
            EXPECT_TRUE(run.told()) << failed << "\n" << run.sim.screen().dump();
          }
          for (const char* name : {"VANTRO1.$$$", "VANTRO2.$$$", "VANTRO3.$$$"}) {
            EXPECT_FALSE(std::filesystem::exists(run.dir / name)) << failed << " " << name;
          }
        });
    EXPECT_GE(operations, 10);
    EXPECT_GE(refused, 8);
  }
}

struct Reordering {
  const char* name;
  std::function<bool(Context&)> run;
};

const std::vector<Reordering> kReorderings = {
    {"shuffle", [](Context& c) { return shuffle_deck(c, 5); }},
    {"oldest first", [](Context& c) { return sort_deck(c, 5, 1); }},
    {"fewest reviews", [](Context& c) { return sort_deck(c, 5, 2); }},
    {"lowest level", [](Context& c) { return sort_deck(c, 5, 3); }},
    {"marked first", [](Context& c) { return sort_deck(c, 5, 4); }},
    {"level 6 last", [](Context& c) { return sort_deck(c, 5, 5); }},
    {"newest first", [](Context& c) { return sort_deck(c, 5, 6); }},
    {"restore", [](Context& c) { return restore_registration_order(c, 5); }},
    {"clear markers", [](Context& c) { return clear_markers(c, 5); }},
};

// The deck, level counts and card order table a context holds.
struct DeckState {
  std::vector<HeaderRecord> headers;
  LevelCounts levels;
  CardOrderTable table;
  friend bool operator==(const DeckState&, const DeckState&) = default;
};

DeckState state_of(Context& ctx) {
  return {test::deck_headers(ctx), ctx.level_counts, ctx.card_order_table};
}

TEST(WorkFileFaults, AReorderingThatFailsLeavesTheDeckExactlyAsItWas) {
  // A deck in an order of its own first, so that the restore has work to do.
  const auto prepare = [](Trial& run) {
    ASSERT_EQ(run.load(), 5);
    ASSERT_TRUE(sort_deck(run.ctx, 5, 6));
  };
  for (const Reordering& reordering : kReorderings) {
    Trial clean;
    prepare(clean);
    const DeckState before = state_of(clean.ctx);
    ASSERT_TRUE(reordering.run(clean.ctx)) << reordering.name;
    const DeckState after = state_of(clean.ctx);

    for (const Fault& fault : kFaults) {
      bool ok = false;
      int refused = 0;
      const int operations = fail_each_operation(
          fault, prepare, [&](Trial& run) { ok = reordering.run(run.ctx); },
          [&](Trial& run, const std::string& failed) {
            const DeckState state = state_of(run.ctx);
            if (ok) {
              EXPECT_EQ(state, after) << reordering.name << ": " << failed;
            } else {
              ++refused;
              EXPECT_EQ(state, before) << reordering.name << ": " << failed;
              EXPECT_TRUE(run.told()) << reordering.name << ": " << failed;
              EXPECT_TRUE(run.printed("カードの並びは元のままです。")) << failed;
            }
            // The deck still saves whole afterwards.
            run.sim.sim_files().clear_faults();
            EXPECT_EQ(save_in_registration_order(run.ctx), SaveOutcome::saved)
                << reordering.name << ": " << failed;
          });
      // One size check, one read, one write, one swap of names: never a call per card.
      EXPECT_GE(operations, 3) << reordering.name;
      EXPECT_LE(operations, 4) << reordering.name;
      EXPECT_GE(refused, 2) << reordering.name;
    }
  }
}

TEST(WorkFileFaults, ASaveThatFailsLeavesTheHistoryFileByteForByteAndCanBeMadeAgain) {
  const auto prepare = [](Trial& run) {
    ASSERT_EQ(run.load(), 5);
    ASSERT_TRUE(clear_markers(run.ctx, 5));  // the history changes: every marker goes
    ASSERT_TRUE(shuffle_deck(run.ctx, 5));
  };
  Trial clean;
  prepare(clean);
  ASSERT_EQ(save_in_registration_order(clean.ctx), SaveOutcome::saved);
  const std::string saved = read_file(clean.dir / "VANTRO.HST");
  ASSERT_NE(saved, history_bytes());

  for (const Fault& fault : kFaults) {
    SaveOutcome outcome = SaveOutcome::saved;
    int refused = 0;
    const int operations = fail_each_operation(
        fault, prepare, [&](Trial& run) { outcome = save_in_registration_order(run.ctx); },
        [&](Trial& run, const std::string& failed) {
          const std::string now = read_file(run.dir / "VANTRO.HST");
          EXPECT_NE(outcome, SaveOutcome::not_whole) << failed;
          if (outcome == SaveOutcome::saved) {
            EXPECT_EQ(now, saved) << failed;
            EXPECT_FALSE(run.ctx.work) << failed;
            return;
          }
          ++refused;
          EXPECT_EQ(now, history_bytes()) << failed;
          EXPECT_TRUE(run.told()) << failed;
          // Nothing of the save is left beside the history file, and the deck is still there
          // to be saved once the cause is gone.
          for (const auto& entry : std::filesystem::directory_iterator(run.dir.path())) {
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << failed;
          }
          run.sim.sim_files().clear_faults();
          run.sim.type(std::string(4, ' '));
          EXPECT_EQ(save_in_registration_order(run.ctx), SaveOutcome::saved) << failed;
          EXPECT_EQ(read_file(run.dir / "VANTRO.HST"), saved) << failed;
        });
    EXPECT_GE(operations, 12);
    EXPECT_GE(refused, 6);
    std::printf("[ figure ] save with error %d%s: %d operations, %d of them fail the save\n",
                fault.error, fault.short_transfer ? " after a short transfer" : "", operations,
                refused);
  }
}

// Cards 0 and 1 graded 4 and 5 in the J drill, which is left on card 2.
void answer_two_cards(Trial& run) {
  SimMachine& sim = run.sim;
  const double t = sim.elapsed();
  sim.press_at(t + 0.1, key::ret);
  sim.press_at(t + 0.1, key::ret);
  const int grades[] = {'4', '5'};
  for (int i = 0; i < 2; ++i) {
    sim.press_at(t + 1 + 3 * i, 'x');
    sim.press_at(t + 1.5 + 3 * i, grades[i]);
  }
  sim.press_at(t + 7, 'x');
  sim.press_at(t + 7.5, key::esc);
  study_drill(run.ctx, 5, true);
}

// The program ended by a fault at any step of its save and then killed; the next load has each
// answer of the session once: from the history file when the save got through, else from the
// log as far as the answers reached it.
TEST(WorkFileFaults, ASaveCutShortAnywhereLeavesTheLogAndTheHistoryInAgreement) {
  std::vector<HeaderRecord> loaded;
  std::vector<HeaderRecord> answered;
  const auto prepare = [&](Trial& run) {
    ASSERT_EQ(run.load(), 5);
    loaded = test::deck_headers(run.ctx);
    answer_two_cards(run);
    answered = test::deck_headers(run.ctx);
  };
  Trial clean;
  prepare(clean);
  ASSERT_NE(answered[0], loaded[0]);
  ASSERT_NE(answered[1], loaded[1]);
  ASSERT_EQ(save_in_registration_order(clean.ctx), SaveOutcome::saved);
  const std::string saved = read_file(clean.dir / "VANTRO.HST");

  for (const Fault& fault : kFaults) {
    SaveOutcome outcome = SaveOutcome::saved;
    int refused = 0;
    int recovered = 0;
    const int operations = fail_each_operation(
        fault, prepare, [&](Trial& run) { outcome = save_in_registration_order(run.ctx); },
        [&](Trial& run, const std::string& failed) {
          const bool got_through = outcome == SaveOutcome::saved;
          refused += !got_through;
          EXPECT_EQ(read_file(run.dir / "VANTRO.HST"), got_through ? saved : history_bytes())
              << failed;
          // The program is gone: its lock goes with it.
          run.ctx.history_lock.reset();
          const std::vector<test::ChangeRow> logged =
              test::logged_changes(run.dir / "VANTRO.HST.log");
          EXPECT_LE(logged.size(), 2U) << failed;
          std::vector<bool> in_log(5, false);
          for (const test::ChangeRow& row : logged) in_log.at(row.card - 1) = true;

          SimMachine sim;
          Context next(sim, desktop_edition(), run.dir.path());
          sim.type(std::string(4, ' '));
          ASSERT_EQ(load_history(next), 5) << failed;
          const std::vector<HeaderRecord> now = test::deck_headers(next);
          int brought_back = 0;
          for (std::size_t i = 0; i < 5; ++i) {
            const bool back = !got_through && in_log[i] && answered[i] != loaded[i];
            brought_back += back;
            EXPECT_EQ(now[i], got_through || back ? answered[i] : loaded[i]) << failed << " " << i;
          }
          const std::string told =
              format_text(sjis("保存されなかった %d 枚の学習を復元しました。"), brought_back);
          EXPECT_EQ(sim.console_output().find(told) != std::string::npos, brought_back > 0)
              << failed;
          recovered += brought_back == 2;
        });
    EXPECT_GE(operations, 12);
    EXPECT_GE(refused, 6);
    // Most failed saves come after the answers reached the log.
    EXPECT_GE(recovered, 5);
    std::printf(
        "[ figure ] save with the log, error %d%s: %d operations, %d fail the save, %d "
        "of those brought back at the next load\n",
        fault.error, fault.short_transfer ? " after a short transfer" : "", operations, refused,
        recovered);
  }
}

// Puts `bytes` into the text record of card `card` at `offset`, behind the program's back.
void overwrite_text(Trial& run, int card, std::size_t offset, const std::string& bytes) {
  std::fstream file(run.dir / "VANTRO1.$$$", std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(
      static_cast<std::streamoff>(static_cast<std::size_t>(card) * kTextRecordSize + offset));
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(file.flush());
}

TEST(WorkFileFaults, AWorkFileThatIsNotWholeIsNeverSavedOverTheHistoryFile) {
  struct Case {
    const char* name;
    std::function<void(Trial&)> damage;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"header file cut short",
       [](Trial& run) { std::filesystem::resize_file(run.dir / "VANTRO2.$$$", 7); },
       "の大きさが 5 枚分ではありません。"},
      {"text file grown",
       [](Trial& run) { std::filesystem::resize_file(run.dir / "VANTRO1.$$$", 123 * 6); },
       "の大きさが 5 枚分ではありません。"},
      {"a card twice",
       [](Trial& run) {
         auto headers = test::deck_headers(run.ctx);
         headers[4].card_number = 1;
         ASSERT_TRUE(run.ctx.work->replace_headers(headers).ok());
       },
       "カード番号 1 は、既に出ています。"},
      {"a card the deck does not have",
       [](Trial& run) {
         auto headers = test::deck_headers(run.ctx);
         headers[2].card_number = 5;
         ASSERT_TRUE(run.ctx.work->replace_headers(headers).ok());
       },
       "ないカード番号 5 を指しています。"},
      {"a level of 0",
       [](Trial& run) {
         auto headers = test::deck_headers(run.ctx);
         headers[0].level = 0;
         ASSERT_TRUE(run.ctx.work->replace_headers(headers).ok());
       },
       "のレベルが 0 です。"},
      {"a marker of 7",
       [](Trial& run) {
         auto headers = test::deck_headers(run.ctx);
         headers[3].marker = 7;
         ASSERT_TRUE(run.ctx.work->replace_headers(headers).ok());
       },
       "のマーカーが 7 です。"},
      // Text records no history line can carry: saved, they would change the card or break
      // its line, and the next load would refuse the whole file.
      {"a ] in an item", [](Trial& run) { overwrite_text(run, 1, 31, "be]ar"); },
       "番目の記録（カード番号 1）の第 2 項目が壊れています。"},
      {"a line feed in an item", [](Trial& run) { overwrite_text(run, 4, 72, "\xA4\n\xA4"); },
       "番目の記録（カード番号 4）の第 3 項目が壊れています。"},
      {"a lead byte cut off at the end of an item",
       [](Trial& run) { overwrite_text(run, 0, 0, std::string("a\x82\0", 3)); },
       "番目の記録（カード番号 0）の第 1 項目が壊れています。"},
      {"an item without its terminator",
       [](Trial& run) { overwrite_text(run, 2, 0, std::string(31, 'c')); },
       "番目の記録（カード番号 2）の第 1 項目が壊れています。"},
      // Regression: text records zeroed in place were valid empty items, and saved as such.
      {"text records zeroed",
       [](Trial& run) { overwrite_text(run, 0, 0, std::string(5 * kTextRecordSize, '\0')); },
       "作業ファイル VANTRO1.$$$ の文字が、読み込んだときと違っています。"},
      {"one byte of an item changed", [](Trial& run) { overwrite_text(run, 3, 31, "D"); },
       "作業ファイル VANTRO1.$$$ の文字が、読み込んだときと違っています。"},
  };
  for (const Case& c : cases) {
    Trial run;
    ASSERT_EQ(run.load(), 5);
    c.damage(run);
    run.sim.type(" ");
    EXPECT_EQ(save_history(run.ctx, 5), SaveOutcome::not_whole) << c.name;
    EXPECT_EQ(read_file(run.dir / "VANTRO.HST"), history_bytes()) << c.name;
    const std::string screen = run.sim.screen().dump();
    EXPECT_NE(screen.find("作業ファイルが壊れているため、VANTRO.HST には書き込みませんでした。"),
              std::string::npos)
        << c.name << "\n"
        << screen;
    EXPECT_NE(screen.find(c.shown), std::string::npos) << c.name << "\n" << screen;
    EXPECT_NE(
        screen.find("VANTRO.HST は元のまま残っています。この回の学習の記録は保存できません。"),
        std::string::npos)
        << c.name;
    EXPECT_FALSE(run.ctx.work) << c.name;
  }
}

}  // namespace
}  // namespace vantro
