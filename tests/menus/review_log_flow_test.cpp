// The review log over whole runs of the program: the break key leaves without saving and its
// answers are never brought back; a session left unsaved is brought back once; a save beside
// a changed history file takes the session's answers with it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cards/history_save.h"
#include "console/text.h"
#include "menus/deck_change.h"
#include "study/study_drill.h"
#include "tests/menus/menu_scene.h"
#include "tests/study/drill_scene.h"
#include "tests/support/review_log_rows.h"

namespace vantro::test {
namespace {

constexpr std::string_view kThreeCards =
    "M[2]T[  5]L[2]D[310000][i1-0][i2-0][w-0]\r\n"
    "M[2]T[  9]L[2]D[309000][i1-1][i2-1][w-1]\r\n"
    "M[2]T[  1]L[3]D[312000][i1-2][i2-2][w-2]\r\n";

constexpr char kBroughtBack[] = "保存されなかった %d 枚の学習を復元しました。";

// The screen steps from the title screen into the J drill, cards 0 and 1 graded 4, and out
// of the drill to the main menu.
std::vector<ScreenStep> two_cards_graded() {
  return {{"ルミナレクサス", {'\r'}},
          {"作業用ファイルのドライブ", {'\r'}},
          {"間隔", {'\r'}},
          {"読み込むデータファイルを選択してください", {'0'}},
          {"ＭＡＩＮ　ＭＥＮＵ", {' '}},
          {"次を表示します", {'\r'}},
          {"連続学習を開始します", {'j'}},
          {"操作解説", {'\r'}},
          {"学習を開始します", {'\r'}},
          {"[No    0 /", {'x'}},
          {"w-0", {'4'}},
          {"[No    1 /", {'x'}},
          {"w-1", {'4'}},
          {"[No    2 /", {'x'}},
          {"w-2", {key::esc}}};
}

// As follow_steps, with each key half a second after its screen: the drill drops the keys
// typed before it waits for one.
void follow_steps_slowly(SimMachine& sim, const std::vector<ScreenStep>& steps, std::size_t& done) {
  done = 0;
  sim.set_player([&steps, &done](SimMachine& machine) {
    if (done == steps.size()) return;
    if (machine.screen().dump().find(steps[done].seen) == std::string::npos) return;
    for (const int key : steps[done].keys) machine.press_at(machine.elapsed() + 0.5, key);
    ++done;
  });
}

// One copy of the program on the deck of `dir`, loaded in-process.
struct Session {
  explicit Session(const TempDir& dir) : ctx(sim, desktop_edition(), dir.path()) {}
  int load(bool told) {
    if (told) sim.type(" ");
    return load_history(ctx);
  }
  bool printed(const std::string& text) const {
    return sim.console_output().find(sjis(text)) != std::string::npos;
  }
  SimMachine sim;
  Context ctx;
};

TEST(ReviewLogFlow, TheBreakKeyLeavesTheAnswersOutForGood) {
  TempDir dir;
  write_file(dir / "VANTRO.SYS", system_file(0));
  write_file(dir / "VANTRO.HST", kThreeCards);
  {
    SimMachine sim(quick_options(30));
    std::vector<ScreenStep> steps = two_cards_graded();
    steps.push_back({"ＭＡＩＮ　ＭＥＮＵ", {3}});  // Ctrl-C
    std::size_t done = 0;
    follow_steps_slowly(sim, steps, done);
    const RunResult result = run(sim, desktop_edition(), dir.path());
    ASSERT_EQ(done, steps.size()) << done << sim.screen().dump();
    EXPECT_EQ(result.exit_status, 130);
  }
  EXPECT_EQ(read_file(dir / "VANTRO.HST"), kThreeCards);
  EXPECT_EQ(logged_changes(dir / "VANTRO.HST.log").size(), 2U);
  EXPECT_EQ(logged_count(dir / "VANTRO.HST.log", LogKind::discarded), 1);

  Session next(dir);
  ASSERT_EQ(next.load(false), 3);
  EXPECT_FALSE(next.printed("学習を復元しました"));
  EXPECT_EQ(deck_headers(next.ctx)[0], (HeaderRecord{0, 310000, 5, 2, kNotMarked}));
}

TEST(ReviewLogFlow, ASessionLeftUnsavedComesBackOnceAndIsThenSaved) {
  TempDir dir;
  write_file(dir / "VANTRO.SYS", system_file(0));
  write_file(dir / "VANTRO.HST", kThreeCards);
  {
    // The script ends at the main menu: the program is cut off there, unsaved.
    SimMachine sim(quick_options(30));
    const std::vector<ScreenStep> steps = two_cards_graded();
    std::size_t done = 0;
    follow_steps_slowly(sim, steps, done);
    EXPECT_TRUE(run(sim, desktop_edition(), dir.path()).waiting_for_input);
    ASSERT_EQ(done, steps.size());
  }
  EXPECT_EQ(read_file(dir / "VANTRO.HST"), kThreeCards);
  std::vector<HeaderRecord> answered;
  {
    Session next(dir);
    ASSERT_EQ(next.load(true), 3);
    EXPECT_TRUE(next.printed(format_text(kBroughtBack, 2)));
    answered = deck_headers(next.ctx);
    EXPECT_EQ(answered[0].level, 4);
    EXPECT_EQ(answered[0].review_count, 6);
    EXPECT_EQ(answered[1].review_count, 10);
    EXPECT_EQ(answered[2], (HeaderRecord{2, 312000, 1, 3, kNotMarked}));
    EXPECT_EQ(save_in_registration_order(next.ctx), SaveOutcome::saved);
  }
  Session last(dir);
  ASSERT_EQ(last.load(false), 3);
  EXPECT_FALSE(last.printed("学習を復元しました"));
  EXPECT_EQ(deck_headers(last.ctx), answered);
  EXPECT_EQ(logged_changes(dir / "VANTRO.HST.log").size(), 2U);
  EXPECT_EQ(logged_count(dir / "VANTRO.HST.log", LogKind::saved), 1);
}

TEST(ReviewLogFlow, ASaveBesideAChangedFileTakesTheAnswersAlongAndTheOriginalNeverAppliesThem) {
  TempDir dir;
  write_file(dir / "VANTRO.HST", kThreeCards);
  Session first(dir);
  ASSERT_EQ(first.load(false), 3);
  // One answer the drill gave, as its log has it.
  std::vector<HeaderRecord> headers = deck_headers(first.ctx);
  CardChange change;
  change.before = headers[1];
  headers[1].level = 5;
  headers[1].review_count = 10;
  change.after = headers[1];
  change.where = "drill-J";
  change.at = first.sim.calendar_seconds();
  ASSERT_TRUE(first.ctx.work->replace_headers(headers).ok());
  first.ctx.review_log.record(change);
  ASSERT_TRUE(first.ctx.review_log.flush());

  // Another program changes the history file meanwhile.
  const std::string edited = std::string(kThreeCards) + "M[2]T[  1]L[1]D[ 8000][a][b][c]\r\n";
  write_file(dir / "VANTRO.HST", edited);
  first.sim.type(" ");
  ASSERT_EQ(save_history(first.ctx, 3), SaveOutcome::saved_beside);
  const std::string beside = dir.path() / *first.ctx.saved_beside;
  EXPECT_EQ(logged_changes(beside + ".log").size(), 1U);
  EXPECT_EQ(logged_count(beside + ".log", LogKind::saved), 1);
  EXPECT_EQ(logged_count(dir / "VANTRO.HST.log", LogKind::elsewhere), 1);

  for (const std::string& deck : {std::string("VANTRO.HST"), *first.ctx.saved_beside}) {
    if (deck != "VANTRO.HST") std::filesystem::rename(beside, dir / "VANTRO1.HST");
    if (deck != "VANTRO.HST") std::filesystem::rename(beside + ".log", dir / "VANTRO1.HST.log");
    Session next(dir);
    next.ctx.deck_files.history = deck == "VANTRO.HST" ? deck : "VANTRO1.HST";
    ASSERT_GT(next.load(false), 0) << deck;
    EXPECT_FALSE(next.printed("学習を復元しました")) << deck;
    EXPECT_EQ(deck_headers(next.ctx)[1].level, deck == "VANTRO.HST" ? 2 : 5) << deck;
  }
}

// Another program wrote card 0's line after the session that never saved: that card keeps
// what the file says, the other comes back, and the load says both.
TEST(ReviewLogFlow, ACardChangedInTheFileSinceIsReportedAndNotOverwritten) {
  TempDir dir;
  write_file(dir / "VANTRO.HST", kThreeCards);
  {
    Session first(dir);
    ASSERT_EQ(first.load(false), 3);
    const std::vector<HeaderRecord> headers = deck_headers(first.ctx);
    for (const std::size_t card : {0U, 1U}) {
      CardChange change;
      change.before = change.after = headers[card];
      change.after.level = 6;
      ++change.after.review_count;
      first.ctx.review_log.record(change);
    }
    ASSERT_TRUE(first.ctx.review_log.flush());
  }
  std::string edited(kThreeCards);
  edited.replace(edited.find("L[2]"), 4, "L[3]");
  write_file(dir / "VANTRO.HST", edited);

  Session next(dir);
  ASSERT_EQ(next.load(true), 3);
  EXPECT_TRUE(next.printed(format_text(kBroughtBack, 1)));
  EXPECT_TRUE(next.printed(
      format_text("%d 枚は、データファイルが書き換えられていたので復元しませんでした。", 1)));
  const std::vector<HeaderRecord> now = deck_headers(next.ctx);
  EXPECT_EQ(now[0], (HeaderRecord{0, 310000, 5, 3, kNotMarked}));
  EXPECT_EQ(now[1], (HeaderRecord{1, 309000, 10, 6, kNotMarked}));
}

// The log is as private as its deck, and its owner's to append to when the deck is read-only.
TEST(ReviewLogFlow, TheLogTakesTheDecksPermissionsAndStaysWritable) {
  TempDir dir;
  write_file(dir / "VANTRO.HST", kThreeCards);
  ::chmod((dir / "VANTRO.HST").c_str(), 0440);
  for (int session = 0; session < 2; ++session) {
    Session run(dir);
    // The second is told that the first one's answer came back.
    ASSERT_EQ(run.load(session == 1), 3);
    CardChange change;
    change.before = change.after = deck_headers(run.ctx)[0];
    ++change.after.review_count;
    run.ctx.review_log.record(change);
    EXPECT_TRUE(run.ctx.review_log.flush()) << session;
  }
  struct stat st {};
  ASSERT_EQ(::stat((dir / "VANTRO.HST.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0600, 0600U);
  EXPECT_EQ(st.st_mode & 0137, 0U);
  EXPECT_EQ(logged_changes(dir / "VANTRO.HST.log").size(), 2U);
}

// What the load says of a log it cannot take whole; a file that is no log of ours is never
// written to, and the deck loads all the same.
TEST(ReviewLogFlow, TheLoadSaysWhatOfTheLogItLeftOut) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* told;
    bool kept;  // the file is left exactly as it was
  };
  const std::string torn = [] {
    TempDir dir;
    write_file(dir / "VANTRO.HST", kThreeCards);
    Session first(dir);
    first.load(false);
    std::vector<HeaderRecord> headers = deck_headers(first.ctx);
    CardChange change;
    change.before = change.after = headers[0];
    change.after.review_count = 6;
    first.ctx.review_log.record(change);
    first.ctx.review_log.record(change);
    first.ctx.review_log.flush();
    const std::string bytes = read_file(dir / "VANTRO.HST.log");
    return bytes.substr(0, bytes.size() - 5);
  }();
  const Case cases[] = {
      {"a torn last line", [&](const auto& log) { write_file(log, torn); },
       "学習記録 VANTRO.HST.log の切れた最後の行を読み飛ばしました。", false},
      {"not a log", [](const auto& log) { write_file(log, "my notes\n"); },
       "学習記録 VANTRO.HST.log は使えません。学習は記録されません。", true},
      {"a folder", [](const auto& log) { std::filesystem::create_directory(log); },
       "学習記録 VANTRO.HST.log は使えません。学習は記録されません。", true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir / "VANTRO.HST", kThreeCards);
    c.make(dir / "VANTRO.HST.log");
    const bool folder = std::filesystem::is_directory(dir / "VANTRO.HST.log");
    const std::string before = folder ? "" : read_file(dir / "VANTRO.HST.log");
    Session session(dir);
    ASSERT_EQ(session.load(true), 3) << c.name;
    EXPECT_TRUE(session.printed(c.told)) << c.name << "\n" << session.sim.screen().dump();
    // The torn session's one whole answer comes back.
    EXPECT_EQ(session.printed(format_text(kBroughtBack, 1)), !c.kept) << c.name;
    CardChange change;
    change.before = change.after = deck_headers(session.ctx)[1];
    ++change.after.review_count;
    session.ctx.review_log.record(change);
    EXPECT_EQ(save_in_registration_order(session.ctx), SaveOutcome::saved) << c.name;
    if (c.kept && !folder) EXPECT_EQ(read_file(dir / "VANTRO.HST.log"), before) << c.name;
    if (!c.kept) EXPECT_EQ(logged_changes(dir / "VANTRO.HST.log").size(), 2U) << c.name;
  }
}

}  // namespace
}  // namespace vantro::test
