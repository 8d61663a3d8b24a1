// The merge command on files: a deck saved beside its history file joined back into it, a sync
// program's conflict copy with its log under a conflict name, the deck lock, and a fault at
// every file operation, which leaves both copies as they were.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "deck_tool/log/deck_log.h"
#include "platform/sim/sim_files.h"
#include "records/deck_lock.h"
#include "tests/deck_tool/merge_support.h"

namespace vantro::deck::test {
namespace {

constexpr std::int64_t kT = kNow - 3600;
constexpr char kBeside[] = "VANTRO.HST.20261220-2230";

const std::string kDeck = card_line(kNewCard, "", "一", "one") +
                          card_line(kNewCard, "", "二", "two") +
                          card_line(kNewCard, "", "三", "three");

// The files of a drill's save beside a history file another program changed: the session's
// deck and log beside it, and the history file with a card more and a log that says where the
// session went.
struct SavedBeside {
  TempDir dir;
  Copy a = Copy::logged(kDeck);
  Copy b;

  SavedBeside() {
    a.answer("s0", 1, 2, 2, kT - 100);
    a.end(LogKind::saved, "s0", kT - 90);
    b = a;
    b.answer("s1", 1, 0, 4, kT);
    b.answer("s1", 2, 1, 3, kT + 10);
    b.end(LogKind::saved, "s1", kT + 20);
    a.log = *b.log;  // the session's answers reach both logs as they are given
    a.log->resize(a.log->rfind("saved\t"));
    a.end(LogKind::elsewhere, "s1", kT + 20, kBeside);
    a.deck += card_line(kNewCard, "", "四", "four");
    write();
  }
  void write() const {
    write_file(dir / "VANTRO.HST", a.deck);
    write_file(dir / "VANTRO.HST.log", *a.log);
    write_file(dir / kBeside, b.deck);
    write_file(dir / (std::string(kBeside) + ".log"), *b.log);
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      out[entry.path().filename().string()] = read_file(entry.path());
    }
    return out;
  }
  Outcome merge(FileSystem& files) const {
    return run_tool(files, {"merge", path("VANTRO.HST"), path(kBeside), "-o", path("VANTRO.HST")});
  }
};

TEST(MergeTool, ADeckSavedBesideJoinsTheChangedHistoryFile) {
  SavedBeside f;
  PosixFileSystem files;
  const Outcome out = f.merge(files);
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_NE(out.err.find("4 cards merged"), std::string::npos) << out.err;
  EXPECT_NE(out.err.find("only in A: 1, only in B: 0"), std::string::npos) << out.err;

  // The session's two answers and the card the other program added, in one deck; the log counts
  // the session's answers as the deck's now, and nothing is left to bring back.
  const std::string deck = read_file(f.dir / "VANTRO.HST");
  const HistoryReading r = read_history(deck, HistoryScan::until_refused);
  ASSERT_EQ(r.headers.size(), 4U);
  EXPECT_EQ(r.headers[0].level, 4);
  EXPECT_EQ(r.headers[1].level, 3);
  EXPECT_EQ(r.headers[2].level, 2);
  EXPECT_EQ(std::string(item_text(r.texts[3].item3)), "four");
  const std::string log = read_file(f.dir / "VANTRO.HST.log");
  const DeckLog read = deck_log_of(log, r.texts);
  EXPECT_EQ(read.answers.size(), 3U);
  EXPECT_TRUE(read_review_log(log).open_sessions.empty());
  for (const std::optional<std::uint32_t>& id : read.identities) EXPECT_TRUE(id);

  // Again: nothing to change, and nothing changed.
  const auto before = f.files();
  const Outcome again = f.merge(files);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("nothing to change"), std::string::npos) << again.out;
  EXPECT_EQ(f.files(), before);
}

// -o in another case names the deck the drill would load: it is A, merged in place, and no
// second file of the same name in other letters is made beside it.
TEST(MergeTool, AnOutputNamedInOtherLettersIsTheDeckTheDrillLoads) {
  SavedBeside f;
  PosixFileSystem files;
  const Outcome out =
      run_tool(files, {"merge", f.path("VANTRO.HST"), f.path(kBeside), "-o", f.path("vantro.hst")});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_FALSE(std::filesystem::exists(f.dir / "vantro.hst"));
  const HistoryReading r =
      read_history(read_file(f.dir / "VANTRO.HST"), HistoryScan::until_refused);
  EXPECT_EQ(r.headers.size(), 4U);
}

// A machine that stops between the two swaps leaves the merged log beside the old deck: the
// same merge run again gives what the whole merge gives.
TEST(MergeTool, AStopBetweenTheSwapsIsFinishedByTheSameMergeAgain) {
  SavedBeside whole;
  PosixFileSystem files;
  ASSERT_EQ(whole.merge(files).status, 0);

  SavedBeside stopped;
  ASSERT_EQ(stopped.merge(files).status, 0);
  write_file(stopped.dir / "VANTRO.HST", stopped.a.deck);  // the deck's swap never happened
  const Outcome again = stopped.merge(files);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(read_file(stopped.dir / "VANTRO.HST"), read_file(whole.dir / "VANTRO.HST"));
  const std::string log = read_file(stopped.dir / "VANTRO.HST.log");
  const HistoryReading r =
      read_history(read_file(stopped.dir / "VANTRO.HST"), HistoryScan::until_refused);
  EXPECT_EQ(deck_log_of(log, r.texts).answers.size(), 3U);
  EXPECT_TRUE(read_review_log(log).open_sessions.empty());
}

TEST(MergeTool, ADrillHoldingTheDeckOrAnOutputThatExistsRefusesTheMerge) {
  SavedBeside f;
  PosixFileSystem files;
  const auto before = f.files();
  {
    std::optional<DeckLock> held;
    int error = 0;
    ASSERT_EQ(DeckLock::take(files, f.path("VANTRO.HST"), held, error), DeckLock::Result::taken);
    const Outcome out = f.merge(files);
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.err.find("has this deck loaded; nothing written"), std::string::npos) << out.err;
  }
  write_file(f.dir / "OTHER.HST", kDeck);
  const Outcome out =
      run_tool(files, {"merge", f.path("VANTRO.HST"), f.path(kBeside), "-o", f.path("OTHER.HST")});
  EXPECT_EQ(out.status, 1);
  EXPECT_NE(out.err.find("exists; --force replaces it"), std::string::npos) << out.err;
  std::filesystem::remove(f.dir / "OTHER.HST");
  EXPECT_EQ(f.files(), before);
}

// A new deck's name was checked, not its log's: a file where the merged log goes, beside a deck
// that is not there, was replaced without --force.
TEST(MergeTool, AFileWhereTheNewDecksLogGoesIsReplacedOnlyWhenForced) {
  for (const std::string& there : {std::string("my notes\n"), *SavedBeside().a.log}) {
    SavedBeside f;
    write_file(f.dir / "NEW.HST.log", there);
    const auto before = f.files();
    PosixFileSystem files;
    const std::vector<std::string> merge = {"merge", f.path("VANTRO.HST"), f.path(kBeside), "-o",
                                            f.path("NEW.HST")};
    const Outcome out = run_tool(files, merge);
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.err.find("NEW.HST.log: exists; --force replaces it"), std::string::npos)
        << out.err;
    EXPECT_EQ(f.files(), before);
    std::vector<std::string> forced = merge;
    forced.push_back("--force");
    ASSERT_EQ(run_tool(files, forced).status, 0);
    EXPECT_TRUE(read_review_log(read_file(f.dir / "NEW.HST.log")).ours);
  }
}

TEST(MergeTool, AFileInALogsPlaceThatIsNoLogStopsTheMerge) {
  SavedBeside f;
  write_file(f.dir / "VANTRO.HST.log", "not a log\n");
  PosixFileSystem files;
  const auto before = f.files();
  const Outcome out = f.merge(files);
  EXPECT_EQ(out.status, 1);
  EXPECT_NE(out.err.find("is no review log; nothing written"), std::string::npos) << out.err;
  EXPECT_EQ(f.files(), before);
}

TEST(MergeTool, AFaultAtEveryFileOperationLeavesBothCopiesAsTheyWere) {
  SavedBeside expected_files;
  PosixFileSystem real;
  ASSERT_EQ(expected_files.merge(real).status, 0);
  const auto merged_files = expected_files.files();
  for (const bool short_transfer : {false, true}) {
    for (int nth = 1;; ++nth) {
      SavedBeside f;
      const auto before = f.files();
      SimFiles files;
      files.fail_operation(nth, ENOSPC, short_transfer);
      const Outcome out = f.merge(files);
      if (!files.fault_hit()) {
        // Every operation of the merge was failed once: its reads, both writes and both swaps.
        EXPECT_GT(nth, 30) << short_transfer;
        break;
      }
      if (out.status != 0) {
        EXPECT_EQ(f.files(), before) << "operation " << nth << ": " << files.log().back() << "\n"
                                     << out.err;
        continue;
      }
      // A fault after the merged files are in place (the old log's removal, the folder's sync)
      // leaves the merge done.
      auto now = f.files();
      std::erase_if(now,
                    [](const auto& file) { return file.first.find(".tmp") != std::string::npos; });
      EXPECT_EQ(now, merged_files) << "operation " << nth << ": " << files.log().back();
    }
  }
}

TEST(MergeTool, ASyncProgramsConflictCopyIsMergedWithTheLogOfItsOwnConflict) {
  SavedBeside f;
  std::filesystem::remove(f.dir / kBeside);
  std::filesystem::remove(f.dir / (std::string(kBeside) + ".log"));
  const std::string copy = "VANTRO.sync-conflict-20261220-223012-ABCDEFG.HST";
  write_file(f.dir / copy, f.b.deck);
  write_file(f.dir / "VANTRO.HST.sync-conflict-20261220-223013-ABCDEFG.log", *f.b.log);
  PosixFileSystem files;
  const Outcome out =
      run_tool(files, {"merge", f.path("VANTRO.HST"), f.path(copy), "-o", f.path("VANTRO.HST")});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_NE(out.err.find("answers: 3 from A's log, 0 more from B's, 3 in both"), std::string::npos)
      << out.err;
  const HistoryReading r =
      read_history(read_file(f.dir / "VANTRO.HST"), HistoryScan::until_refused);
  EXPECT_EQ(deck_log_of(read_file(f.dir / "VANTRO.HST.log"), r.texts).answers.size(), 3U);
}

// A line of B's log that is no line of ours was told "kept as they are", though the merged log
// is A's with B's answers, and a merge into B replaced B's log without it.
TEST(MergeTool, DamagedLogLinesAreToldAsTheMergedLogKeepsThem) {
  for (const bool into_b : {false, true}) {
    SCOPED_TRACE(into_b ? "into B" : "into A");
    SavedBeside f;
    const std::string a_log = f.path("VANTRO.HST.log");
    const std::string b_log = f.path(std::string(kBeside) + ".log");
    write_file(a_log, *f.a.log + "damaged in A\n");
    write_file(b_log, *f.b.log + "damaged in B\n");
    PosixFileSystem files;
    const Outcome out = run_tool(files, {"merge", f.path("VANTRO.HST"), f.path(kBeside), "-o",
                                         f.path(into_b ? kBeside : "VANTRO.HST")});
    ASSERT_EQ(out.status, 0) << out.err;
    const std::string merged = read_file(into_b ? b_log : a_log);
    EXPECT_NE(merged.find("damaged in A\n"), std::string::npos);
    EXPECT_EQ(merged.find("damaged in B\n"), std::string::npos);
    EXPECT_NE(out.err.find(a_log + ": 1 damaged line, kept in the merged log as it is"),
              std::string::npos)
        << out.err;
    EXPECT_NE(out.err.find(b_log + ": 1 damaged line, left out of the merged log"),
              std::string::npos)
        << out.err;
  }
}

TEST(MergeTool, CheckNamesTheConflictCopiesBesideADeckAndItsLog) {
  SavedBeside f;
  write_file(f.dir / "VANTRO (Taro's conflicted copy 2026-12-20).HST", kDeck);
  write_file(f.dir / "VANTRO.HST.sync-conflict-20261220-223013-ABCDEFG.log", *f.b.log);
  PosixFileSystem files;
  const Outcome out = run_tool(files, {"check", f.path("VANTRO.HST")});
  EXPECT_EQ(out.status, 0) << out.err;
  for (const std::string& name :
       {std::string(kBeside), std::string("VANTRO (Taro's conflicted copy 2026-12-20).HST"),
        std::string("VANTRO.HST.sync-conflict-20261220-223013-ABCDEFG.log")}) {
    EXPECT_NE(out.out.find(name), std::string::npos) << name << "\n" << out.out;
  }
  EXPECT_NE(out.out.find("vantro-deck merge "), std::string::npos) << out.out;
}

}  // namespace
}  // namespace vantro::deck::test
