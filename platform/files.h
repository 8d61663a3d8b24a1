#pragma once
// The program's files on a case-sensitive file system.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantro {

class FileSystem;

// Errors of our own beside the errno values: a file ended before the bytes it must hold, a
// file whose size is not the one it must have, a file whose bytes are not those written to it,
// and a name that holds no regular file (a FIFO, a device).
inline constexpr int kFileTooShort = -1;
inline constexpr int kFileWrongSize = -2;
inline constexpr int kFileChanged = -3;
inline constexpr int kNotRegularFile = -4;
// Not a failure: the new file is in place, but its folder could not be synced, so a power cut
// may still bring the old file back.
inline constexpr int kNotSynced = -5;

// Whether a write_file_atomically result put the new file in place.
inline bool file_written(int result) { return result == 0 || result == kNotSynced; }

// The fixed name `name` in `directory`, found case-insensitively (VANTRO.HST or vantro.hst);
// when no such file exists, the upper-case name, for a new file.
std::filesystem::path resolve_fixed_name(const std::filesystem::path& directory,
                                         std::string_view name);

// Replaces `target` with `bytes` atomically: a temporary file beside it, every write checked,
// the target's mode kept, fsync, rename over it, fsync of the directory. A symbolic link is
// resolved and the real file replaced; a read-only target is not replaced.
// Returns 0 on success, else the errno of the step that failed; the target is then untouched.
// A directory that cannot be opened or synced after the rename does not fail the save: the
// result is then kNotSynced, and the caller tells the user.
// With Replace::never a file that has the name when the new one would take it is kept, and
// the result is EEXIST: no check made earlier can promise that. A new file is made with
// `new_mode`, less what the umask takes.
enum class Replace { existing, never };
int write_file_atomically(FileSystem& fs, const std::filesystem::path& target,
                          std::string_view bytes, Replace replace = Replace::existing,
                          mode_t new_mode = 0666);

// Removes what saves killed midway left in `directory`: temporary files of the kind
// write_file_atomically makes for the program's data files (and for a deck saved beside its
// history file), whose process is no longer running; and those of the real file of each data
// file that is a symbolic link, in the real file's folder.
void remove_stale_temporaries(FileSystem& fs, const std::filesystem::path& directory);
// The same for the temporaries of one file `target`, whatever its name.
void remove_stale_temporaries_of(FileSystem& fs, const std::filesystem::path& target);

// Whether `name` is one of the file names the drill programs find in any case: a history file
// (VANTRO.HST, VANTRO1.HST ... VANTRO10.HST) or the title list VANTRO.LST.
bool is_fixed_deck_name(std::string_view name);

// Which file a data file was when it was read, and what it held: a program that writes it
// afterwards changes at least one of these.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified_ns = 0;
  std::size_t hash = 0;  // of its bytes

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// A data file read whole, at most `limit` bytes of it.
struct DataFile {
  enum class Status {
    ok,
    missing,     // no such file
    unreadable,  // it cannot be opened or read (`error` says why: EISDIR for a folder,
                 // kNotRegularFile for a FIFO or a device)
    too_large,   // longer than the limit: `bytes` holds the first `limit` of them
  };
  Status status = Status::missing;
  int error = 0;  // errno of an unreadable file
  std::string bytes;
  FileIdentity identity;  // of a file read whole
};

// Never waits on a FIFO and never reads more than `limit` bytes, whatever has the name.
DataFile read_data_file(FileSystem& fs, const std::filesystem::path& path, std::size_t limit);
// Opens a data file for reading as read_data_file does: a descriptor, or -1 with errno set.
int open_data_file(FileSystem& fs, const std::filesystem::path& path);
// Reads a data file the caller has opened with open_data_file; the descriptor stays open.
DataFile read_open_data_file(FileSystem& fs, int fd, std::size_t limit);
// A data file that open_data_file could not open, with the errno it set: missing or unreadable.
DataFile unopened_data_file(int error);

// Reads `size` bytes at `at`; 0, an errno, or kFileTooShort when the file ends first.
int read_exactly(FileSystem& fs, int fd, void* buffer, std::size_t size, off_t at);
// Writes `size` bytes at `at`, however many calls it takes; 0 or an errno.
int write_exactly(FileSystem& fs, int fd, const void* buffer, std::size_t size, off_t at);

}  // namespace vantro
