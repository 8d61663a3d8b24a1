#include "records/work_lock.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/file_system.h"

namespace vantro {

WorkLock::Result WorkLock::take(FileSystem& fs, const std::filesystem::path& directory,
                                std::optional<WorkLock>& lock) {
  // The folder itself is locked, so that no lock file is left in it, and so that two names
  // of one folder (the current directory and a drive letter) share one lock.
  const int fd = fs.open(directory.empty() ? "." : directory, O_RDONLY | O_DIRECTORY, 0);
  if (fd < 0) return Result::unusable;
  if (fs.lock(fd) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    fs.close(fd);
    return busy ? Result::busy : Result::unusable;
  }
  lock.emplace(WorkLock(fs, fd));
  return Result::taken;
}

}  // namespace vantro
