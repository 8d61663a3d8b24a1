#include "cards/saved_beside.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/file_system.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

TEST(SavedBeside, TheNameSortsNextToTheHistoryFileAndNamesTheMinute) {
  struct Case {
    const char* history;
    LocalTime time;
    int attempt;
    const char* name;
  };
  const Case cases[] = {
      {"VANTRO.HST", {2026, 12, 21, 9, 35, 12}, 1, "VANTRO.HST.20261221-0935"},
      {"VANTRO10.HST", {2027, 1, 2, 23, 5, 0}, 1, "VANTRO10.HST.20270102-2305"},
      {"vantro3.hst", {2026, 12, 21, 0, 0, 59}, 2, "vantro3.hst.20261221-0000-2"},
      {"VANTRO.HST", {2026, 12, 21, 9, 35, 0}, 17, "VANTRO.HST.20261221-0935-17"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(saved_beside_name(c.history, c.time, c.attempt), c.name);
  }
}

TEST(SavedBeside, ANameAlreadyTakenIsNeverWrittenOver) {
  TempDir dir;
  const LocalTime time{2026, 12, 21, 9, 35, 0};
  write_file(dir / "VANTRO.HST.20261221-0935", "someone's");
  // A link that leads nowhere yet: writing through it would put the deck somewhere else.
  std::filesystem::create_symlink("elsewhere", dir / "VANTRO.HST.20261221-0935-2");
  PosixFileSystem fs;
  const SavedBeside saved = save_beside(fs, dir / "VANTRO.HST", time, "deck");
  EXPECT_EQ(saved.error, 0);
  EXPECT_EQ(saved.path, dir / "VANTRO.HST.20261221-0935-3");
  EXPECT_EQ(read_file(saved.path), "deck");
  EXPECT_EQ(read_file(dir / "VANTRO.HST.20261221-0935"), "someone's");
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

// A deck kept private is not opened to others by being saved beside its history file.
TEST(SavedBeside, TheFileBesideIsNoMoreReadableThanTheHistoryFile) {
  TempDir dir;
  write_file(dir / "VANTRO.HST", "theirs");
  ASSERT_EQ(::chmod((dir / "VANTRO.HST").c_str(), 0600), 0);
  PosixFileSystem fs;
  const SavedBeside saved = save_beside(fs, dir / "VANTRO.HST", {2026, 12, 21, 9, 35, 0}, "deck");
  ASSERT_EQ(saved.error, 0);
  struct stat st {};
  ASSERT_EQ(::stat(saved.path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600U);
}

}  // namespace
}  // namespace vantro
