// A review log that cannot be written never holds back the save: the deck is saved, the user
// is told what the log lacks and why, and the next load applies no answer a second time.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cards/history_save.h"
#include "console/text.h"
#include "menus/deck_change.h"
#include "tests/menus/menu_scene.h"
#include "tests/support/review_log_rows.h"

namespace vantro::test {
namespace {

constexpr std::string_view kThreeCards =
    "M[2]T[  5]L[2]D[310000][i1-0][i2-0][w-0]\r\n"
    "M[2]T[  9]L[2]D[309000][i1-1][i2-1][w-1]\r\n"
    "M[2]T[  1]L[3]D[312000][i1-2][i2-2][w-2]\r\n";

struct Session {
  explicit Session(const TempDir& dir) : ctx(sim, desktop_edition(), dir.path()) {}
  int load(bool told) {
    if (told) sim.type(" ");
    return load_history(ctx);
  }
  bool shown(const std::string& text) const {
    return sim.console_output().find(sjis(text)) != std::string::npos;
  }
  // Card `card` answered: a level up and one more review, in the work files and the log.
  bool answer(std::size_t card) {
    std::vector<HeaderRecord> headers = deck_headers(ctx);
    CardChange change;
    change.before = headers[card];
    ++headers[card].level;
    ++headers[card].review_count;
    change.after = headers[card];
    change.where = "drill-J";
    change.at = sim.calendar_seconds();
    EXPECT_TRUE(ctx.work->replace_headers(headers).ok());
    ctx.review_log.record(change);
    return ctx.review_log.flush();
  }
  SimMachine sim;
  Context ctx;
};

void disk_full(Session& s, const TempDir&) {
  s.sim.sim_files().fail_file("VANTRO.HST.log", "pwrite", ENOSPC);
}
// Whether or not the log is there and held open, a folder takes its name: appends into a
// removed file would reach nobody.
void log_made_a_folder(Session&, const TempDir& dir) {
  std::filesystem::remove(dir / "VANTRO.HST.log");
  std::filesystem::create_directory(dir / "VANTRO.HST.log");
}

constexpr char kNotWritten[] = "【  学習記録 VANTRO.HST.log に書き込めませんでした。 】";
constexpr char kEndNotWritten[] =
    "【  学習記録 VANTRO.HST.log に、保存したことを書き込めませんでした。 】";
constexpr char kDeckSafe[] = "データファイル VANTRO.HST への保存はできています。";
constexpr char kNotTwice[] = "学習は記録済みで、次に読み込んでも二重には数えられません。";
constexpr char kFull[] = "理由: ディスクの空き領域が足りません";
constexpr char kFolder[] = "理由: 同じ名前のディレクトリがあります";

TEST(ReviewLogShortfall, TheDeckIsSavedTheUserToldAndTheNextLoadCountsNothingTwice) {
  struct Case {
    const char* name;
    int broken_after;  // answers flushed before the log breaks: 0, 1 or 2 of the two
    std::function<void(Session&, const TempDir&)> breaks;
    std::vector<std::string> told;  // what the save's message says, line by line
    int logged;                     // answers the log holds afterwards
    const char* next_load_says;     // what the next load tells, or nullptr for nothing
  };
  const std::string none_of_two = format_text("この回の %d 件の学習は、vantro-deck merge", 2);
  const std::string one_of_two = format_text("この回の %d 件の学習は、vantro-deck merge", 1);
  const std::vector<Case> cases = {
      {"a full disk at the first append",
       0,
       disk_full,
       {kNotWritten, kDeckSafe, none_of_two, kFull},
       0,
       nullptr},
      {"a full disk in the middle of the session",
       1,
       disk_full,
       {kNotWritten, kDeckSafe, one_of_two, kFull},
       1,
       nullptr},
      {"a full disk only at the end line",
       2,
       disk_full,
       {kEndNotWritten, kDeckSafe, kNotTwice, kFull},
       2,
       nullptr},
      {"the log's name taken by a folder",
       0,
       log_made_a_folder,
       {kNotWritten, kDeckSafe, none_of_two, kFolder},
       0,
       "【  学習記録 VANTRO.HST.log は使えません。学習は記録されません。 】"},
      {"the log held replaced by a folder in the middle",
       1,
       log_made_a_folder,
       {kNotWritten, kDeckSafe, one_of_two, kFolder},
       0,
       "【  学習記録 VANTRO.HST.log は使えません。学習は記録されません。 】"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir / "VANTRO.HST", kThreeCards);
    std::vector<HeaderRecord> answered;
    {
      Session first(dir);
      ASSERT_EQ(first.load(false), 3) << c.name;
      for (std::size_t card = 0; card < 2; ++card) {
        if (static_cast<int>(card) == c.broken_after) c.breaks(first, dir);
        EXPECT_EQ(first.answer(card), static_cast<int>(card) < c.broken_after) << c.name;
      }
      if (c.broken_after == 2) c.breaks(first, dir);
      answered = deck_headers(first.ctx);
      first.sim.type(" ");
      ASSERT_EQ(save_in_registration_order(first.ctx), SaveOutcome::saved) << c.name;
      const std::string screen = first.sim.screen().dump();
      for (const std::string& line : c.told) {
        EXPECT_NE(screen.find(line), std::string::npos) << c.name << ": " << line << "\n" << screen;
      }
    }
    // The deck holds every answer, whatever the log lacks.
    Session next(dir);
    ASSERT_EQ(next.load(c.next_load_says != nullptr), 3) << c.name;
    EXPECT_EQ(deck_headers(next.ctx), answered) << c.name;
    EXPECT_FALSE(next.shown("復元")) << c.name;
    if (c.next_load_says != nullptr) {
      EXPECT_TRUE(next.shown(c.next_load_says)) << c.name;
    }
    if (c.logged > 0) {
      EXPECT_EQ(logged_changes(dir / "VANTRO.HST.log").size(), std::size_t(c.logged)) << c.name;
      EXPECT_EQ(logged_count(dir / "VANTRO.HST.log", LogKind::saved), 0) << c.name;
      // The next save marks the session the log left open.
      ASSERT_EQ(save_in_registration_order(next.ctx), SaveOutcome::saved) << c.name;
      EXPECT_EQ(logged_count(dir / "VANTRO.HST.log", LogKind::saved), 1) << c.name;
    } else if (c.next_load_says == nullptr) {
      EXPECT_FALSE(std::filesystem::exists(dir / "VANTRO.HST.log")) << c.name;
    }
  }
}

// A log that takes the session whole says nothing at the save.
TEST(ReviewLogShortfall, ALogThatTookEverythingAddsNoMessage) {
  TempDir dir;
  write_file(dir / "VANTRO.HST", kThreeCards);
  Session first(dir);
  ASSERT_EQ(first.load(false), 3);
  EXPECT_TRUE(first.answer(0));
  ASSERT_EQ(save_in_registration_order(first.ctx), SaveOutcome::saved);
  EXPECT_FALSE(first.shown("学習記録"));
  EXPECT_FALSE(first.ctx.log_shortfall);
}

// A save beside a changed history file: the deck beside gets the session's log whole; when the
// log loaded cannot say where the session went, the user learns that its next load may bring
// the session back there too.
TEST(ReviewLogShortfall, ASaveBesideSaysWhatTheLogLoadedCouldNotBeTold) {
  for (const bool first_answer_logged : {false, true}) {
    TempDir dir;
    write_file(dir / "VANTRO.HST", kThreeCards);
    Session first(dir);
    ASSERT_EQ(first.load(false), 3);
    if (!first_answer_logged) disk_full(first, dir);
    EXPECT_EQ(first.answer(1), first_answer_logged);
    disk_full(first, dir);
    write_file(dir / "VANTRO.HST",
               std::string(kThreeCards) + "M[2]T[  1]L[1]D[ 8000][a][b][c]\r\n");
    first.sim.type(" ");
    ASSERT_EQ(save_history(first.ctx, 3), SaveOutcome::saved_beside);
    const std::string beside = *first.ctx.saved_beside;
    EXPECT_EQ(logged_changes(dir / (beside + ".log")).size(), 1U);
    EXPECT_EQ(logged_count(dir / (beside + ".log"), LogKind::saved), 1);
    // Nothing of the session reached the log loaded: nothing there can come back.
    EXPECT_EQ(first.shown(kEndNotWritten), first_answer_logged);
    EXPECT_EQ(first.shown("VANTRO.HST を次に読み込むと、この回の学習が復元されることがあります。"),
              first_answer_logged);
    EXPECT_EQ(
        first.shown(format_text("データファイル %s への保存はできています。", beside.c_str())),
        first_answer_logged);
  }
}

// The save on a hangup or SIGTERM has nobody to read its screen: the parting message says the
// deck is saved and what the log lacks.
TEST(ReviewLogShortfall, TheSaveOnASignalSaysWhatTheLogLacksInItsPartingMessage) {
  TempDir dir;
  write_file(dir / "VANTRO.SYS", "3\r\n0\r\n");
  write_file(dir / "VANTRO.HST", "M[1]T[  3]L[2]D[300000][a][b][apple]\r\n");
  SimMachine sim;
  sim.sim_files().fail_file("VANTRO.HST.log", "pwrite", ENOSPC);
  sim.signal_at(9, SIGTERM);
  // Title screen, work files here, flip by key; the deck, the drill, the card graded 4.
  sim.type("\r\r\r0 \rj\r\r");
  sim.type_at(5, "x");
  sim.type_at(6, "4");
  const RunResult result = run(sim, desktop_edition(), dir.path());
  ASSERT_EQ(result.exit_status, 128 + SIGTERM);
  EXPECT_EQ(read_file(dir / "VANTRO.HST").substr(0, 15), "M[1]T[  4]L[4]D");
  EXPECT_EQ(sim.parting_message(),
            sjis("[ VANTRO.HST ] に学習の記録を保存して終了しました。\n"
                 "学習記録 [ VANTRO.HST.log ] に 1 件の学習を書き込めませんでした"
                 "（ディスクの空き領域が足りません）。"));
  EXPECT_FALSE(std::filesystem::exists(dir / "VANTRO.HST.log"));
}

}  // namespace
}  // namespace vantro::test
