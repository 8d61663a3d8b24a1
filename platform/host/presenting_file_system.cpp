#include "platform/host/presenting_file_system.h"

namespace vantro {

int PresentingFileSystem::open(const std::filesystem::path& path, int flags, mode_t mode) {
  before_each_();
  return PosixFileSystem::open(path, flags, mode);
}

int PresentingFileSystem::close(int fd) {
  before_each_();
  return PosixFileSystem::close(fd);
}

ssize_t PresentingFileSystem::pread(int fd, void* buffer, std::size_t size, off_t at) {
  before_each_();
  return PosixFileSystem::pread(fd, buffer, size, at);
}

ssize_t PresentingFileSystem::pwrite(int fd, const void* buffer, std::size_t size, off_t at) {
  before_each_();
  return PosixFileSystem::pwrite(fd, buffer, size, at);
}

int PresentingFileSystem::fstat(int fd, struct stat& st) {
  before_each_();
  return PosixFileSystem::fstat(fd, st);
}

int PresentingFileSystem::allocate(int fd, off_t length) {
  before_each_();
  return PosixFileSystem::allocate(fd, length);
}

int PresentingFileSystem::fsync(int fd) {
  before_each_();
  return PosixFileSystem::fsync(fd);
}

int PresentingFileSystem::fchmod(int fd, mode_t mode) {
  before_each_();
  return PosixFileSystem::fchmod(fd, mode);
}

int PresentingFileSystem::unlink(const std::filesystem::path& path) {
  before_each_();
  return PosixFileSystem::unlink(path);
}

int PresentingFileSystem::rename(const std::filesystem::path& from,
                                 const std::filesystem::path& to) {
  before_each_();
  return PosixFileSystem::rename(from, to);
}

int PresentingFileSystem::rename_new(const std::filesystem::path& from,
                                     const std::filesystem::path& to) {
  before_each_();
  return PosixFileSystem::rename_new(from, to);
}

int PresentingFileSystem::exchange(const std::filesystem::path& a, const std::filesystem::path& b) {
  before_each_();
  return PosixFileSystem::exchange(a, b);
}

int PresentingFileSystem::lock(int fd) {
  before_each_();
  return PosixFileSystem::lock(fd);
}

}  // namespace vantro
