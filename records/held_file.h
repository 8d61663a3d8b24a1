#pragma once
// An open file of the program's own, closed through its file system when its holder goes: the
// locks keep their files this way, and the lock goes with the file.

#include <utility>

#include "platform/file_system.h"

namespace vantro {

class HeldFile {
 public:
  HeldFile(FileSystem& fs, int fd) : fs_(&fs), fd_(fd) {}
  HeldFile(HeldFile&& other) noexcept : fs_(other.fs_), fd_(std::exchange(other.fd_, -1)) {}
  HeldFile& operator=(HeldFile&& other) noexcept {
    if (this != &other) {
      close();
      fs_ = other.fs_;
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  ~HeldFile() { close(); }

  int fd() const { return fd_; }

 private:
  void close() {
    if (fd_ >= 0) fs_->close(fd_);
    fd_ = -1;
  }

  FileSystem* fs_;
  int fd_ = -1;
};

}  // namespace vantro
