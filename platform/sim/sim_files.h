#pragma once
// The test machine's files: the kernel's file operations, any one of which a test can make
// fail. Operations are counted from the moment a fault is armed, so a test can fail the 1st,
// 2nd, 3rd ... operation of one step of the program in turn until none is left.

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace vantro {

class SimFiles : public FileSystem {
 public:
  // The `nth` operation from now on (1: the next one) fails with `error`. With
  // `short_transfer`, a read or write moves half its bytes instead and the operation after
  // it fails.
  void fail_operation(int nth, int error = EIO, bool short_transfer = false);
  // Every `operation` ("allocate", "pwrite" ...) from now on on a file whose name is
  // `file_name` fails.
  void fail_file(std::string file_name, std::string operation, int error);
  void clear_faults();

  // Operations made since the last fault was armed (or since the start), and whether the
  // armed fault has been hit.
  int operations() const { return operations_; }
  bool fault_hit() const { return fault_hit_; }
  // Each operation since the last fault was armed, as "pwrite VANTRO2.$$$".
  const std::vector<std::string>& log() const { return log_; }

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
  enum class Outcome { run, fail, half };
  // Counts one operation on `name` and says whether it runs, fails or (for a read or a
  // write, `transfer`) moves half its bytes.
  Outcome next(const char* operation, const std::string& name, bool transfer = false);
  // Descriptors follow their files when names move.
  void rename_descriptors(const std::string& from, const std::string& to);
  std::string name_of(int fd) const;
  int failed();

  PosixFileSystem real_;
  std::map<int, std::string> names_;  // file name of each open descriptor
  int operations_ = 0;
  std::optional<int> fail_at_;
  int error_ = EIO;
  bool short_transfer_ = false;
  bool fault_hit_ = false;
  std::optional<std::string> failing_file_;
  std::string failing_operation_;
  int failing_file_error_ = EIO;
  int last_error_ = EIO;  // the error of the operation being failed
  std::vector<std::string> log_;
};

}  // namespace vantro
