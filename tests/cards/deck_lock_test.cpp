// One writer per deck: a copy of the program that has a history file loaded keeps every other
// copy off it, under any name of the file, until its deck is saved.

#include "records/deck_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "cards/history_load.h"
#include "cards/history_save.h"
#include "editions/desktop/desktop_edition.h"
#include "platform/sim/sim_machine.h"
#include "run/context.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

const std::string kDeck = "M[2]T[  1]L[1]D[ 8000][a][b][c]\r\nM[2]T[  1]L[1]D[ 8000][d][e][f]\r\n";

// A copy of the program in `folder` with work files of its own.
struct Copy {
  Copy(const std::filesystem::path& folder) : ctx(sim, desktop_edition(), folder) {
    ctx.work_files.text = work.path() / "VANTRO1.$$$";
    ctx.work_files.header = work.path() / "VANTRO2.$$$";
    ctx.work_files.scratch = work.path() / "VANTRO3.$$$";
  }
  int load(const char* name) {
    ctx.deck_files.history = name;
    return load_history(ctx);
  }
  TempDir work;
  SimMachine sim;
  Context ctx;
};

TEST(DeckLock, ASecondCopyIsKeptOffALoadedDeckUnderEveryNameUntilItIsSaved) {
  TempDir dir;
  write_file(dir / "VANTRO.HST", kDeck);
  std::filesystem::create_symlink("VANTRO.HST", dir / "VANTRO1.HST");
  Copy first(dir.path());
  ASSERT_EQ(first.load("VANTRO.HST"), 2);

  Copy second(dir.path());
  write_file(second.work / "VANTRO1.$$$", "its own leftover");
  for (const char* name : {"VANTRO.HST", "VANTRO1.HST", "vantro.hst"}) {
    second.sim.type(" ");
    EXPECT_EQ(second.load(name), 0) << name;
    EXPECT_FALSE(second.ctx.work) << name;
    const std::string screen = second.sim.screen().dump();
    EXPECT_NE(
        screen.find("    【  データファイル " + std::string(name) +
                    " は、もう一つのプログラムが使用中です。 】\n"
                    "        そちらで終了するか別のファイルを選んでから、もう一度選んで下さい。\n"
                    "        このファイルは読み込まずに、データファイルの選択に戻ります。"),
        std::string::npos)
        << name << "\n"
        << screen;
    EXPECT_FALSE(second.sim.key_waiting()) << name;
  }
  // Nothing was touched: neither the deck, nor the first copy's work, nor the second's.
  EXPECT_EQ(read_file(dir / "VANTRO.HST"), kDeck);
  EXPECT_EQ(read_file(first.work / "VANTRO1.$$$").size(), 2 * kTextRecordSize);
  EXPECT_EQ(read_file(second.work / "VANTRO1.$$$"), "its own leftover");

  ASSERT_EQ(save_history(first.ctx, 2), SaveOutcome::saved);
  EXPECT_EQ(second.load("VANTRO1.HST"), 2);
}

TEST(DeckLock, TheDeckToolsLockMeetsTheDrills) {
  TempDir dir;
  write_file(dir / "VANTRO.HST", kDeck);
  Copy drill(dir.path());
  ASSERT_EQ(drill.load("VANTRO.HST"), 2);
  PosixFileSystem fs;
  std::optional<DeckLock> lock;
  int error = 0;
  EXPECT_EQ(DeckLock::take(fs, dir / "VANTRO.HST", lock, error), DeckLock::Result::busy);
  EXPECT_FALSE(lock);
  EXPECT_EQ(DeckLock::take(fs, dir / "VANTRO5.HST", lock, error), DeckLock::Result::cannot_open);
  EXPECT_EQ(error, ENOENT);

  ASSERT_EQ(save_history(drill.ctx, 2), SaveOutcome::saved);
  EXPECT_EQ(DeckLock::take(fs, dir / "VANTRO.HST", lock, error), DeckLock::Result::taken);
  ASSERT_TRUE(lock);
  // Held by the tool, the deck does not load in a drill either.
  drill.sim.type(" ");
  EXPECT_EQ(drill.load("VANTRO.HST"), 0);
  lock.reset();
  EXPECT_EQ(drill.load("VANTRO.HST"), 2);
}

// A program that writes the deck whole renames its new file over the name just after our open
// and before our lock: the lock is taken again on the file that now has the name, so that the
// deck read is the new one and a second taker is kept off it.
class RenamedBeforeTheLock : public PosixFileSystem {
 public:
  explicit RenamedBeforeTheLock(std::filesystem::path path) : path_(std::move(path)) {}
  int lock(int fd) override {
    if (!renamed_) {
      renamed_ = true;
      write_file(path_.string() + ".new", "new deck");
      std::filesystem::rename(path_.string() + ".new", path_);
    }
    return PosixFileSystem::lock(fd);
  }

 private:
  std::filesystem::path path_;
  bool renamed_ = false;
};

TEST(DeckLock, ADeckRenamedIntoPlaceBetweenTheOpenAndTheLockIsTheOneLocked) {
  TempDir dir;
  write_file(dir / "VANTRO.HST", "old deck");
  RenamedBeforeTheLock fs(dir / "VANTRO.HST");
  std::optional<DeckLock> first;
  int error = 0;
  ASSERT_EQ(DeckLock::take(fs, dir / "VANTRO.HST", first, error), DeckLock::Result::taken);
  char bytes[16] = {};
  ASSERT_EQ(::pread(first->fd(), bytes, sizeof bytes - 1, 0), 8);
  EXPECT_STREQ(bytes, "new deck");
  PosixFileSystem plain;
  std::optional<DeckLock> second;
  EXPECT_EQ(DeckLock::take(plain, dir / "VANTRO.HST", second, error), DeckLock::Result::busy);
}

// Regression: a deck on a file system without locks was loaded in silence, so the user never
// learned that another copy could use it at the same time. It is told once, at the load, and
// the deck is loaded and saved as usual.
TEST(DeckLock, ADeckThatCannotBeLockedHereIsToldAtTheLoadAndStillSaved) {
  for (const int error : {ENOLCK, EIO}) {
    TempDir dir;
    write_file(dir / "VANTRO.HST", kDeck);
    Copy copy(dir.path());
    copy.sim.sim_files().fail_file("VANTRO.HST", "lock", error);
    copy.sim.type(" ");
    ASSERT_EQ(copy.load("VANTRO.HST"), 2) << error;
    const std::string screen = copy.sim.screen().dump();
    EXPECT_NE(
        screen.find("    【  データファイル VANTRO.HST は、このディスクではロックできません。 】\n"
                    "        理由: "),
        std::string::npos)
        << screen;
    EXPECT_NE(
        screen.find("        もう一つのプログラムが同時に使うことがあります。注意して下さい。\n"),
        std::string::npos)
        << screen;
    copy.sim.sim_files().clear_faults();
    EXPECT_EQ(save_history(copy.ctx, 2), SaveOutcome::saved) << error;
    EXPECT_EQ(read_file(dir / "VANTRO.HST"), kDeck);
  }
}

}  // namespace
}  // namespace vantro
