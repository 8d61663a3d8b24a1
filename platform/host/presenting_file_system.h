#pragma once
// The kernel's file operations, each after a look at the screen: output the program asked to
// show and that is still held back reaches the terminal before a slow drive can hold it up.

#include <functional>
#include <utility>

#include "platform/file_system.h"

namespace vantro {

class PresentingFileSystem : public PosixFileSystem {
 public:
  explicit PresentingFileSystem(std::function<void()> before_each)
      : before_each_(std::move(before_each)) {}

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

 private:
  std::function<void()> before_each_;
};

}  // namespace vantro
