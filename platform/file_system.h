#pragma once
// The file operations the program's own files go through. The calls have the shape of their
// POSIX namesakes (-1 with errno set on failure), so that code reads as plain POSIX; the host
// passes them to the kernel, and the sim can make any one of them fail.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>

namespace vantro {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int open(const std::filesystem::path& path, int flags, mode_t mode) = 0;
  virtual int close(int fd) = 0;
  virtual ssize_t pread(int fd, void* buffer, std::size_t size, off_t at) = 0;
  virtual ssize_t pwrite(int fd, const void* buffer, std::size_t size, off_t at) = 0;
  virtual int fstat(int fd, struct stat& st) = 0;
  // Reserves the first `length` bytes of the file on the disk (the file grows to that size),
  // so that no later write there can run out of room.
  virtual int allocate(int fd, off_t length) = 0;
  virtual int fsync(int fd) = 0;
  virtual int fchmod(int fd, mode_t mode) = 0;
  virtual int unlink(const std::filesystem::path& path) = 0;
  virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Moves `from` to `to` only while no file has that name, in one step: EEXIST otherwise.
  virtual int rename_new(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Swaps two names in one step; fails (EINVAL) where the file system cannot.
  virtual int exchange(const std::filesystem::path& a, const std::filesystem::path& b) = 0;
  // An exclusive lock held until the descriptor is closed; EWOULDBLOCK when another holds it.
  virtual int lock(int fd) = 0;
};

// The kernel's file operations.
class PosixFileSystem : public FileSystem {
 public:
  int open(const std::filesystem::path& path, int flags, mode_t mode) override;
  int close(int fd) override;
  ssize_t pread(int fd, void* buffer, std::size_t size, off_t at) override;
  ssize_t pwrite(int fd, const void* buffer, std::size_t size, off_t at) override;
  int fstat(int fd, struct stat& st) override;
  int allocate(int fd, off_t length) override;
  int fsync(int fd) override;
  int fchmod(int fd, mode_t mode) override;
  int unlink(const std::filesystem::path& path) override;
  int rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  int rename_new(const std::filesystem::path& from, const std::filesystem::path& to) override;
  int exchange(const std::filesystem::path& a, const std::filesystem::path& b) override;
  int lock(int fd) override;
};

}  // namespace vantro
