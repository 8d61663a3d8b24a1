#include "platform/sim/sim_files.h"

#include <fcntl.h>

namespace vantro {

void SimFiles::fail_operation(int nth, int error, bool short_transfer) {
  operations_ = 0;
  log_.clear();
  fail_at_ = nth;
  error_ = error;
  short_transfer_ = short_transfer;
  fault_hit_ = false;
}

void SimFiles::fail_file(std::string file_name, std::string operation, int error) {
  failing_file_ = std::move(file_name);
  failing_operation_ = std::move(operation);
  failing_file_error_ = error;
}

void SimFiles::clear_faults() {
  fail_at_.reset();
  failing_file_.reset();
}

SimFiles::Outcome SimFiles::next(const char* operation, const std::string& name, bool transfer) {
  ++operations_;
  log_.push_back(std::string(operation) + " " + name);
  if (failing_file_ && name == *failing_file_ && failing_operation_ == operation) {
    last_error_ = failing_file_error_;
    return Outcome::fail;
  }
  if (!fail_at_ || operations_ != *fail_at_) return Outcome::run;
  fault_hit_ = true;
  last_error_ = error_;
  if (short_transfer_ && transfer) {
    // The operation after a short transfer is the one that reports the error.
    fail_at_ = operations_ + 1;
    short_transfer_ = false;
    return Outcome::half;
  }
  fail_at_.reset();
  return Outcome::fail;
}

std::string SimFiles::name_of(int fd) const {
  const auto found = names_.find(fd);
  return found == names_.end() ? std::to_string(fd) : found->second;
}

int SimFiles::failed() {
  errno = last_error_;
  return -1;
}

int SimFiles::open(const std::filesystem::path& path, int flags, mode_t mode) {
  if (next("open", path.filename().string()) != Outcome::run) return failed();
  const int fd = real_.open(path, flags, mode);
  if (fd >= 0) names_[fd] = path.filename().string();
  return fd;
}

int SimFiles::close(int fd) {
  const std::string name = name_of(fd);
  names_.erase(fd);
  // The descriptor is released even when the close reports an error, as the kernel does.
  const int result = real_.close(fd);
  if (next("close", name) != Outcome::run) return failed();
  return result;
}

ssize_t SimFiles::pread(int fd, void* buffer, std::size_t size, off_t at) {
  switch (next("pread", name_of(fd), true)) {
    case Outcome::fail:
      return failed();
    case Outcome::half:
      return real_.pread(fd, buffer, size / 2, at);
    case Outcome::run:
      break;
  }
  return real_.pread(fd, buffer, size, at);
}

ssize_t SimFiles::pwrite(int fd, const void* buffer, std::size_t size, off_t at) {
  switch (next("pwrite", name_of(fd), true)) {
    case Outcome::fail:
      return failed();
    case Outcome::half:
      return real_.pwrite(fd, buffer, size / 2, at);
    case Outcome::run:
      break;
  }
  return real_.pwrite(fd, buffer, size, at);
}

int SimFiles::fstat(int fd, struct stat& st) {
  if (next("fstat", name_of(fd)) != Outcome::run) return failed();
  return real_.fstat(fd, st);
}

int SimFiles::allocate(int fd, off_t length) {
  if (next("allocate", name_of(fd)) != Outcome::run) return failed();
  return real_.allocate(fd, length);
}

int SimFiles::fsync(int fd) {
  if (next("fsync", name_of(fd)) != Outcome::run) return failed();
  return real_.fsync(fd);
}

int SimFiles::fchmod(int fd, mode_t mode) {
  if (next("fchmod", name_of(fd)) != Outcome::run) return failed();
  return real_.fchmod(fd, mode);
}

int SimFiles::unlink(const std::filesystem::path& path) {
  if (next("unlink", path.filename().string()) != Outcome::run) return failed();
  return real_.unlink(path);
}

int SimFiles::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (next("rename", from.filename().string()) != Outcome::run) return failed();
  const int result = real_.rename(from, to);
  if (result == 0) rename_descriptors(from.filename().string(), to.filename().string());
  return result;
}

int SimFiles::rename_new(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (next("rename", from.filename().string()) != Outcome::run) return failed();
  const int result = real_.rename_new(from, to);
  if (result == 0) rename_descriptors(from.filename().string(), to.filename().string());
  return result;
}

int SimFiles::exchange(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (next("exchange", a.filename().string()) != Outcome::run) return failed();
  const int result = real_.exchange(a, b);
  if (result == 0) {
    const std::string swapping = "\n";  // a name no file has
    rename_descriptors(a.filename().string(), swapping);
    rename_descriptors(b.filename().string(), a.filename().string());
    rename_descriptors(swapping, b.filename().string());
  }
  return result;
}

void SimFiles::rename_descriptors(const std::string& from, const std::string& to) {
  for (auto& [fd, name] : names_) {
    if (name == from) name = to;
  }
}

int SimFiles::lock(int fd) {
  if (next("lock", name_of(fd)) != Outcome::run) return failed();
  return real_.lock(fd);
}

}  // namespace vantro
