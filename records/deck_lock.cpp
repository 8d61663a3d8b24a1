#include "records/deck_lock.h"

#include <cerrno>

#include "platform/file_system.h"
#include "platform/files.h"

namespace vantro {

namespace {

// A program that writes a deck whole renames its new file over the name; one that does so
// between our open and our lock leaves us holding the old file. Tries again that often.
constexpr int kAttempts = 3;

// Whether `fd` is still the file at `path`. A name that can no longer be opened counts as still
// ours: the save's check of what was loaded deals with a deck gone meanwhile.
bool still_at_path(FileSystem& fs, int fd, const std::filesystem::path& path) {
  const int again = open_data_file(fs, path);
  if (again < 0) return true;
  struct stat held {};
  struct stat named {};
  const bool same = fs.fstat(fd, held) != 0 || fs.fstat(again, named) != 0 ||
                    (held.st_dev == named.st_dev && held.st_ino == named.st_ino);
  fs.close(again);
  return same;
}

}  // namespace

DeckLock::Result DeckLock::take(FileSystem& fs, const std::filesystem::path& path,
                                std::optional<DeckLock>& lock, int& error) {
  lock.reset();
  error = 0;
  for (int attempt = 1;; ++attempt) {
    const int fd = open_data_file(fs, path);
    if (fd < 0) {
      error = errno;
      return Result::cannot_open;
    }
    if (fs.lock(fd) == 0) {
      if (attempt < kAttempts && !still_at_path(fs, fd, path)) {
        fs.close(fd);
        continue;
      }
      lock.emplace(DeckLock(fs, fd));
      return Result::taken;
    }
    if (errno == EWOULDBLOCK) {
      fs.close(fd);
      return Result::busy;
    }
    // Where no lock can be had (NFS for a file open only for reading, for one), the save's
    // check of what it loaded still keeps the other program's work.
    error = errno;
    lock.emplace(DeckLock(fs, fd));
    return Result::unusable;
  }
}

}  // namespace vantro
