// The work files made fresh at every load, whatever stood under their names, and kept by
// their descriptors for the deck's whole life.

#include "records/work_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "records/work_lock.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

PosixFileSystem fs;

const WorkFileNames kNames;

std::vector<HeaderRecord> deck_of(int n) {
  std::vector<HeaderRecord> headers;
  for (int i = 0; i < n; ++i) {
    headers.push_back({static_cast<std::uint16_t>(i), 9000, 1, 1, kNotMarked});
  }
  return headers;
}

struct stat stat_of(const std::filesystem::path& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

TEST(WorkFiles, WhatStoodUnderTheNamesIsRemovedAndNeverWrittenThrough) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> place;  // puts something under VANTRO2.$$$
  };
  const std::vector<Case> cases = {
      {"a stale file", [](const TempDir& d) { write_file(d / "VANTRO2.$$$", "stale"); }},
      {"a hard link to the user's file",
       [](const TempDir& d) { ::link((d / "mine.txt").c_str(), (d / "VANTRO2.$$$").c_str()); }},
      {"a symbolic link to the user's file",
       [](const TempDir& d) {
         std::filesystem::create_symlink(d / "mine.txt", d / "VANTRO2.$$$");
       }},
      {"a FIFO", [](const TempDir& d) { ::mkfifo((d / "VANTRO2.$$$").c_str(), 0600); }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir / "mine.txt", "the user's own words");
    c.place(dir);
    FileStatus status;
    std::optional<WorkFiles> files = WorkFiles::create(fs, kNames, dir.path(), 3, status);
    ASSERT_TRUE(files) << c.name;
    ASSERT_TRUE(files->write_cards(std::vector<TextRecord>(3), deck_of(3)).ok()) << c.name;

    EXPECT_EQ(read_file(dir / "mine.txt"), "the user's own words") << c.name;
    for (const char* name : {"VANTRO1.$$$", "VANTRO2.$$$", "VANTRO3.$$$"}) {
      const struct stat st = stat_of(dir / name);
      EXPECT_TRUE(S_ISREG(st.st_mode)) << c.name << " " << name;
      EXPECT_EQ(st.st_nlink, 1U) << c.name << " " << name;
      EXPECT_EQ(st.st_mode & 0777, 0600U) << c.name << " " << name;
    }
    // Room for the deck is reserved in all three, the scratch file's included.
    EXPECT_EQ(stat_of(dir / "VANTRO1.$$$").st_size, 3 * 123) << c.name;
    EXPECT_EQ(stat_of(dir / "VANTRO2.$$$").st_size, 3 * 10) << c.name;
    EXPECT_EQ(stat_of(dir / "VANTRO3.$$$").st_size, 3 * 10) << c.name;
  }
}

TEST(WorkFiles, ANameThatCannotBeTakenFailsTheCreationAndLeavesNothing) {
  TempDir dir;
  std::filesystem::create_directory(dir / "VANTRO3.$$$");
  write_file(dir / "VANTRO3.$$$" / "inside", "x");
  FileStatus status;
  EXPECT_FALSE(WorkFiles::create(fs, kNames, dir.path(), 3, status));
  EXPECT_EQ(status.step, FileStatus::Step::create);
  EXPECT_EQ(status.path, dir / "VANTRO3.$$$");
  EXPECT_EQ(status.error, EEXIST);
  EXPECT_FALSE(std::filesystem::exists(dir / "VANTRO1.$$$"));
  EXPECT_FALSE(std::filesystem::exists(dir / "VANTRO2.$$$"));
  EXPECT_TRUE(std::filesystem::exists(dir / "VANTRO3.$$$" / "inside"));
}

TEST(WorkFiles, TheDeckOutlivesItsNamesAndANewOrderKeepsTheNamesTrue) {
  TempDir dir;
  FileStatus status;
  std::optional<WorkFiles> files = WorkFiles::create(fs, kNames, dir.path(), 4, status);
  ASSERT_TRUE(files);
  std::vector<TextRecord> texts(4);
  texts[2].item3 = {'d', 'o', 'g'};
  ASSERT_TRUE(files->write_cards(texts, deck_of(4)).ok());

  std::vector<HeaderRecord> reversed = deck_of(4);
  std::reverse(reversed.begin(), reversed.end());
  ASSERT_TRUE(files->replace_headers(reversed).ok());
  // Where the file system can swap names, VANTRO2.$$$ holds the new order.
  const std::string by_name = read_file(dir / "VANTRO2.$$$");
  ASSERT_EQ(by_name.size(), 40U);
  EXPECT_EQ(by_name[0], '\x03');

  // Whatever happens to the names now, the deck is read through the open files.
  std::filesystem::remove(dir / "VANTRO1.$$$");
  std::filesystem::remove(dir / "VANTRO2.$$$");
  ::mkfifo((dir / "VANTRO3.$$$.fifo").c_str(), 0600);
  std::filesystem::remove(dir / "VANTRO3.$$$");
  std::filesystem::rename(dir / "VANTRO3.$$$.fifo", dir / "VANTRO3.$$$");
  std::vector<HeaderRecord> headers;
  ASSERT_TRUE(files->read_headers(headers).ok());
  EXPECT_EQ(headers, reversed);
  TextRecord text;
  ASSERT_TRUE(files->read_text(2, text).ok());
  EXPECT_EQ(item_text(text.item3), "dog");
  ASSERT_TRUE(files->replace_headers(deck_of(4)).ok());
  ASSERT_TRUE(files->read_headers(headers).ok());
  EXPECT_EQ(headers, deck_of(4));

  files->remove();
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(WorkLock, ASecondTakerOfTheSameFolderFindsItBusy) {
  TempDir dir;
  std::filesystem::create_directory(dir / "sub");
  std::optional<WorkLock> first;
  std::optional<WorkLock> second;
  ASSERT_EQ(WorkLock::take(fs, dir.path(), first), WorkLock::Result::taken);
  // The same folder under another name is the same set of work files.
  EXPECT_EQ(WorkLock::take(fs, dir / "sub" / "..", second), WorkLock::Result::busy);
  EXPECT_FALSE(second);
  EXPECT_EQ(WorkLock::take(fs, dir / "sub", second), WorkLock::Result::taken);
  first.reset();
  std::optional<WorkLock> third;
  EXPECT_EQ(WorkLock::take(fs, dir.path(), third), WorkLock::Result::taken);
  EXPECT_EQ(WorkLock::take(fs, dir / "missing", third), WorkLock::Result::unusable);
}

}  // namespace
}  // namespace vantro
