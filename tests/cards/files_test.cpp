#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

PosixFileSystem fs;

using test::read_file;
using test::TempDir;
using test::write_file;

std::vector<std::string> names_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

mode_t mode_of(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(ResolveFixedName, FindsTheNameInAnyCase) {
  struct Case {
    std::vector<std::string> present;
    const char* asked;
    const char* found;
  };
  const std::vector<Case> cases = {
      {{"VANTRO.HST"}, "VANTRO.HST", "VANTRO.HST"},
      {{"vantro.hst"}, "VANTRO.HST", "vantro.hst"},
      {{"Vantro3.Hst", "other"}, "VANTRO3.HST", "Vantro3.Hst"},
      {{"vantro.lst", "VANTRO.LST"}, "vantro.lst", "vantro.lst"},  // the exact spelling wins
      {{"vantro.sco", "Vantro.SCO"}, "VANTRO.SCO", "Vantro.SCO"},  // else the first in byte order
      {{}, "vantro.sco", "VANTRO.SCO"},                            // a new file: upper case
      {{"VANTRO.HST.bak"}, "VANTRO.HST", "VANTRO.HST"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    for (const std::string& name : c.present) write_file(dir / name, "x");
    EXPECT_EQ(resolve_fixed_name(dir.path(), c.asked), dir / c.found) << c.asked;
  }
}

TEST(WriteFileAtomically, ReplacesTheFileAndKeepsItsMode) {
  TempDir dir;
  write_file(dir / "VANTRO.HST", "old contents, longer than the new");
  ::chmod((dir / "VANTRO.HST").c_str(), 0604);
  EXPECT_EQ(write_file_atomically(fs, dir / "VANTRO.HST", "new"), 0);
  EXPECT_EQ(read_file(dir / "VANTRO.HST"), "new");
  EXPECT_EQ(mode_of(dir / "VANTRO.HST"), 0604U);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"VANTRO.HST"});

  EXPECT_EQ(write_file_atomically(fs, dir / "NEW.HST", std::string(1 << 20, 'z')), 0);
  EXPECT_EQ(read_file(dir / "NEW.HST"), std::string(1 << 20, 'z'));
}

TEST(WriteFileAtomically, FollowsLinksToTheRealFile) {
  TempDir dir;
  std::filesystem::create_directories(dir / "a" / "b");
  write_file(dir / "a" / "b" / "real.hst", "old");
  std::filesystem::create_symlink("b/real.hst", dir / "a" / "middle");
  std::filesystem::create_symlink(dir / "a" / "middle", dir / "VANTRO.HST");
  EXPECT_EQ(write_file_atomically(fs, dir / "VANTRO.HST", "new"), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "VANTRO.HST"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "a" / "middle"));
  EXPECT_EQ(read_file(dir / "a" / "b" / "real.hst"), "new");
  EXPECT_EQ(names_in(dir / "a" / "b"), std::vector<std::string>{"real.hst"});

  // A link that points nowhere yet gets its file.
  std::filesystem::create_symlink("later.hst", dir / "VANTRO1.HST");
  EXPECT_EQ(write_file_atomically(fs, dir / "VANTRO1.HST", "first"), 0);
  EXPECT_EQ(read_file(dir / "later.hst"), "first");

  std::filesystem::create_symlink("loop2", dir / "loop1");
  std::filesystem::create_symlink("loop1", dir / "loop2");
  EXPECT_NE(write_file_atomically(fs, dir / "loop1", "x"), 0);
}

// Records each operation with the file it names, and how an open asks for its file.
class RecordingFiles : public PosixFileSystem {
 public:
  std::vector<std::string> operations;

  int open(const std::filesystem::path& path, int flags, mode_t mode) override {
    const int fd = PosixFileSystem::open(path, flags, mode);
    const std::string name = shown(path);
    if ((flags & O_DIRECTORY) != 0) {
      operations.push_back("open folder " + name);
    } else if ((flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) {
      operations.push_back("open exclusive " + name);
    } else {
      operations.push_back("open " + name);
    }
    if (fd >= 0) names_[fd] = name;
    return fd;
  }
  ssize_t pwrite(int fd, const void* buffer, std::size_t size, off_t at) override {
    operations.push_back("write " + names_[fd]);
    return PosixFileSystem::pwrite(fd, buffer, size, at);
  }
  int fchmod(int fd, mode_t mode) override {
    operations.push_back("mode " + names_[fd]);
    return PosixFileSystem::fchmod(fd, mode);
  }
  int fsync(int fd) override {
    operations.push_back("fsync " + names_[fd]);
    return PosixFileSystem::fsync(fd);
  }
  int close(int fd) override {
    operations.push_back("close " + names_[fd]);
    return PosixFileSystem::close(fd);
  }
  int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    operations.push_back("rename " + shown(from) + " " + shown(to));
    return PosixFileSystem::rename(from, to);
  }

 private:
  // A temporary's name holds a process id and a number; the test names it "temporary".
  static std::string shown(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    return name.find(".tmp") != std::string::npos ? "temporary" : name;
  }
  std::map<int, std::string> names_;
};

TEST(WriteFileAtomically, SyncsTheNewFileBeforeItTakesTheNameAndSyncsTheFolderAfter) {
  TempDir dir;
  write_file(dir / "VANTRO.HST", "old");
  RecordingFiles files;
  ASSERT_EQ(write_file_atomically(files, dir / "VANTRO.HST", "new"), 0);
  const std::string folder = dir.path().filename().string();
  EXPECT_EQ(files.operations, (std::vector<std::string>{
                                  "open exclusive temporary",
                                  "write temporary",
                                  "mode temporary",
                                  "fsync temporary",
                                  "close temporary",
                                  "rename temporary VANTRO.HST",
                                  "open folder " + folder,
                                  "fsync " + folder,
                                  "close " + folder,
                              }));
  EXPECT_EQ(read_file(dir / "VANTRO.HST"), "new");
}

TEST(RemoveStaleTemporaries, TakesOnlyTheLeftoversOfTheProgramsOwnFiles) {
  struct Case {
    std::string name;
    bool removed;
  };
  const std::string dead = "999999999";
  const std::vector<Case> cases = {
      {"VANTRO.HST.tmp" + dead + "-12", true},
      {"vantro10.sco.tmp" + dead + "-1", true},
      {"Vantro3.Lst.TMP" + dead + "-0", true},
      {"VANTRO.HST.tmp" + std::to_string(::getpid()) + "-4", true},    // this run's own
      {"VANTRO.HST.tmp" + std::to_string(::getppid()) + "-5", false},  // a running save's
      {"VANTRO11.HST.tmp" + dead + "-1", false},
      {"VANTRO0.HST.tmp" + dead + "-1", false},
      {"VANTRO.HSTX.tmp" + dead + "-1", false},
      {"VANTRO.HST.tmp" + dead + "-", false},
      {"VANTRO.HST.tmp" + dead + "-3x", false},
      {"VANTRO.HST.tmp-3", false},
      {"VANTRO.HST", false},
      {"NOTES.TXT.tmp" + dead + "-1", false},
      // A deck saved beside its history file, killed midway.
      {"VANTRO.HST.20261221-0935.tmp" + dead + "-7", true},
      {"VANTRO3.HST.20261221-0935-2.tmp" + dead + "-7", true},
      {"VANTRO.HST.2026-0935.tmp" + dead + "-7", false},
      // Its review log, killed midway; the log beside a deck is only ever appended to.
      {"VANTRO.HST.20261221-0935.log.tmp" + dead + "-8", true},
      {"VANTRO.HST.log", false},
  };
  TempDir dir;
  for (const Case& c : cases) write_file(dir / c.name, "x");
  std::filesystem::create_directory(dir / ("VANTRO.DOC.tmp" + dead + "-2"));  // no file
  remove_stale_temporaries(fs, dir.path());
  for (const Case& c : cases) {
    EXPECT_EQ(!std::filesystem::exists(dir / c.name), c.removed) << c.name;
  }
  EXPECT_TRUE(std::filesystem::exists(dir / ("VANTRO.DOC.tmp" + dead + "-2")));
}

// Regression: a save of a linked history file, killed midway, left its temporary beside the
// real file, where the next start never looked.
TEST(RemoveStaleTemporaries, FindsThoseOfALinkedFileWhereTheRealFileIs) {
  const std::string dead = "999999999";
  TempDir dir;
  std::filesystem::create_directories(dir / "here");
  std::filesystem::create_directories(dir / "decks");
  write_file(dir / "decks" / "english.hst", "deck");
  std::filesystem::create_symlink("../decks/english.hst", dir / "here" / "VANTRO.HST");
  std::filesystem::create_symlink("../decks/french.hst", dir / "here" / "NOTES.HST");
  for (const char* name : {"english.hst.tmp", "french.hst.tmp", "german.hst.tmp"}) {
    write_file(dir / "decks" / (name + dead + "-3"), "x");
  }
  write_file(dir / "decks" / ("english.hst.tmp" + std::to_string(::getppid()) + "-1"), "x");
  remove_stale_temporaries(fs, dir / "here");
  EXPECT_FALSE(std::filesystem::exists(dir / "decks" / ("english.hst.tmp" + dead + "-3")));
  // Only the data files' own targets, and only saves that are over.
  EXPECT_TRUE(std::filesystem::exists(dir / "decks" / ("french.hst.tmp" + dead + "-3")));
  EXPECT_TRUE(std::filesystem::exists(dir / "decks" / ("german.hst.tmp" + dead + "-3")));
  EXPECT_TRUE(std::filesystem::exists(dir / "decks" /
                                      ("english.hst.tmp" + std::to_string(::getppid()) + "-1")));
  EXPECT_EQ(read_file(dir / "decks" / "english.hst"), "deck");
}

// Another program takes the name while the new file is being written.
class NameTakenWhileWriting : public PosixFileSystem {
 public:
  explicit NameTakenWhileWriting(std::filesystem::path name) : name_(std::move(name)) {}
  int fsync(int fd) override {
    write_file(name_, "theirs");
    return PosixFileSystem::fsync(fd);
  }

 private:
  std::filesystem::path name_;
};

TEST(WriteFileAtomically, WithoutReplacingKeepsAFileThatAppearsMeanwhile) {
  TempDir dir;
  write_file(dir / "old.tsv", "old");
  EXPECT_EQ(write_file_atomically(fs, dir / "old.tsv", "new", Replace::never), EEXIST);
  EXPECT_EQ(read_file(dir / "old.tsv"), "old");

  EXPECT_EQ(write_file_atomically(fs, dir / "new.tsv", "mine", Replace::never), 0);
  EXPECT_EQ(read_file(dir / "new.tsv"), "mine");

  NameTakenWhileWriting racing(dir / "raced.tsv");
  EXPECT_EQ(write_file_atomically(racing, dir / "raced.tsv", "mine", Replace::never), EEXIST);
  EXPECT_EQ(read_file(dir / "raced.tsv"), "theirs");
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"new.tsv", "old.tsv", "raced.tsv"}));
}

TEST(WriteFileAtomically, ReportsEveryFailureAndLeavesNothingBehind) {
  TempDir dir;
  write_file(dir / "readonly.hst", "keep me");
  ::chmod((dir / "readonly.hst").c_str(), 0444);
  std::filesystem::create_directory(dir / "folder.hst");
  struct Case {
    std::filesystem::path target;
    int reason;
  };
  const std::vector<Case> cases = {
      {dir / "readonly.hst", EACCES},
      {dir / "folder.hst", EISDIR},
      {dir / "missing" / "x.hst", ENOENT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(write_file_atomically(fs, c.target, "new"), c.reason) << c.target;
  }
  EXPECT_EQ(read_file(dir / "readonly.hst"), "keep me");
  EXPECT_EQ(mode_of(dir / "readonly.hst"), 0444U);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"folder.hst", "readonly.hst"}));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "folder.hst"));
}

// Runs `body` in a child process with `dir` mounted as a 64 KB tmpfs; its exit status back,
// or nothing when this machine does not allow a private mount.
std::optional<int> on_small_disk(const std::filesystem::path& dir,
                                 int (*body)(const std::filesystem::path&)) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(77);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(77);
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0) ::_exit(77);
    ::_exit(body(dir));
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  if (WEXITSTATUS(status) == 77) return std::nullopt;
  return WEXITSTATUS(status);
}

TEST(WriteFileAtomically, AFullDiskFailsTheSaveAndKeepsTheOldFile) {
  TempDir dir;
  const std::optional<int> result = on_small_disk(dir.path(), [](const std::filesystem::path& d) {
    write_file(d / "VANTRO.HST", "old");
    if (write_file_atomically(fs, d / "VANTRO.HST", std::string(256 * 1024, 'n')) != ENOSPC) {
      return 1;
    }
    if (read_file(d / "VANTRO.HST") != "old") return 2;
    if (names_in(d) != std::vector<std::string>{"VANTRO.HST"}) return 3;
    return 0;
  });
  if (!result) GTEST_SKIP() << "no private mounts here";
  EXPECT_EQ(*result, 0);
}

}  // namespace
}  // namespace vantro
