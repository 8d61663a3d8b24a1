#pragma once
// One copy of the program per set of work files: an exclusive lock on the folder that holds
// them, kept for the whole run.

#include <filesystem>
#include <optional>

namespace vantro {

class FileSystem;

class WorkLock {
 public:
  enum class Result {
    taken,     // this copy holds the lock
    busy,      // another copy holds it
    unusable,  // the folder cannot be locked (a file system without locks): run without one
  };

  static Result take(FileSystem& fs, const std::filesystem::path& directory,
                     std::optional<WorkLock>& lock);

  WorkLock(WorkLock&& other) noexcept;
  WorkLock& operator=(WorkLock&& other) noexcept;
  WorkLock(const WorkLock&) = delete;
  WorkLock& operator=(const WorkLock&) = delete;
  ~WorkLock();

 private:
  WorkLock(FileSystem& fs, int fd) : fs_(&fs), fd_(fd) {}
  FileSystem* fs_;
  int fd_ = -1;
};

}  // namespace vantro
