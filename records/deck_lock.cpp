#include "records/deck_lock.h"

#include <cerrno>

#include "platform/file_system.h"
#include "platform/files.h"

namespace vantro {

DeckLock::Result DeckLock::take(FileSystem& fs, const std::filesystem::path& path,
                                std::optional<DeckLock>& lock, int& error) {
  lock.reset();
  error = 0;
  const int fd = open_data_file(fs, path);
  if (fd < 0) {
    error = errno;
    return Result::cannot_open;
  }
  if (fs.lock(fd) == 0) {
    lock.emplace(DeckLock(fs, fd));
    return Result::taken;
  }
  if (errno == EWOULDBLOCK) {
    fs.close(fd);
    return Result::busy;
  }
  // Where no lock can be had (NFS for a file open only for reading, for one), the save's check
  // of what it loaded still keeps the other program's work.
  lock.emplace(DeckLock(fs, fd));
  return Result::unusable;
}

}  // namespace vantro
