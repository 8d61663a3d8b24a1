#include "platform/file_system.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace vantro {

namespace {

// Interrupted calls are simply made again: a signal the program acts on later must not be
// taken for a failed write.
template <typename Call>
auto retrying(Call call) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

}  // namespace

int PosixFileSystem::open(const std::filesystem::path& path, int flags, mode_t mode) {
  return retrying([&] { return ::open(path.c_str(), flags | O_CLOEXEC, mode); });
}

int PosixFileSystem::close(int fd) { return ::close(fd); }

ssize_t PosixFileSystem::pread(int fd, void* buffer, std::size_t size, off_t at) {
  return retrying([&] { return ::pread(fd, buffer, size, at); });
}

ssize_t PosixFileSystem::pwrite(int fd, const void* buffer, std::size_t size, off_t at) {
  return retrying([&] { return ::pwrite(fd, buffer, size, at); });
}

int PosixFileSystem::fstat(int fd, struct stat& st) { return ::fstat(fd, &st); }

int PosixFileSystem::allocate(int fd, off_t length) {
  if (length <= 0) return 0;
  // posix_fallocate returns its error instead of setting errno.
  int error;
  do {
    error = ::posix_fallocate(fd, 0, length);
  } while (error == EINTR);
  if (error == 0) return 0;
  errno = error;
  return -1;
}

int PosixFileSystem::fsync(int fd) {
  return retrying([&] { return ::fsync(fd); });
}

int PosixFileSystem::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int PosixFileSystem::unlink(const std::filesystem::path& path) { return ::unlink(path.c_str()); }

int PosixFileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return retrying([&] { return ::rename(from.c_str(), to.c_str()); });
}

int PosixFileSystem::rename_new(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
  const auto rename_no_replace = [&] {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  };
  if (retrying(rename_no_replace) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without the flag: a hard link is made only under a free name, just as
  // atomically; the temporary name then goes.
  if (retrying([&] { return ::link(from.c_str(), to.c_str()); }) != 0) return -1;
  ::unlink(from.c_str());
  return 0;
}

int PosixFileSystem::exchange(const std::filesystem::path& a, const std::filesystem::path& b) {
  return retrying(
      [&] { return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE); });
}

int PosixFileSystem::lock(int fd) {
  return retrying([&] { return ::flock(fd, LOCK_EX | LOCK_NB); });
}

}  // namespace vantro
