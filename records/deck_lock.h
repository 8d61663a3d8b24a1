#pragma once
// One writer per deck: a copy of the program holds the history file it has loaded open and
// locked until the deck is saved, and the deck tool takes the same lock before it writes over a
// deck, so that neither undoes the other's work. The lock is on the file itself, so that every
// name of one file (a symbolic link, a hard link, another spelling of its case) is one deck.

#include <filesystem>
#include <optional>

#include "records/held_file.h"

namespace vantro {

class DeckLock {
 public:
  enum class Result {
    taken,        // this program holds the lock
    busy,         // another program holds it
    unusable,     // the file is open but cannot be locked (a file system without locks):
                  // `error` says why
    cannot_open,  // the file cannot be opened: `error` says why (ENOENT: there is none)
  };

  // Opens `path` for reading, as a data file is opened, and locks it. Unless the file is busy
  // or cannot be opened, `lock` then holds it open (and locked when the result is `taken`);
  // its bytes are read through `fd()`, so that they are those of the file locked.
  static Result take(FileSystem& fs, const std::filesystem::path& path,
                     std::optional<DeckLock>& lock, int& error);

  int fd() const { return file_.fd(); }

 private:
  DeckLock(FileSystem& fs, int fd) : file_(fs, fd) {}
  HeldFile file_;  // closing it lets the lock go
};

}  // namespace vantro
