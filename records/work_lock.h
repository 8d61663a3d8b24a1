#pragma once
// One copy of the program per set of work files: an exclusive lock on the folder that holds
// them, kept for the whole run.

#include <filesystem>
#include <optional>

#include "records/held_file.h"

namespace vantro {

class WorkLock {
 public:
  enum class Result {
    taken,     // this copy holds the lock
    busy,      // another copy holds it
    unusable,  // the folder cannot be locked (a file system without locks): run without one
  };

  static Result take(FileSystem& fs, const std::filesystem::path& directory,
                     std::optional<WorkLock>& lock);

 private:
  WorkLock(FileSystem& fs, int fd) : file_(fs, fd) {}
  HeldFile file_;  // closing it lets the lock go
};

}  // namespace vantro
