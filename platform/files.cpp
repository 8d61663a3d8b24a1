#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/directory_listing.h"
#include "platform/file_system.h"
#include "platform/temporary_on_signal.h"

namespace vantro {

namespace {

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string upper_case(std::string_view name) {
  std::string out(name);
  std::transform(out.begin(), out.end(), out.begin(), ascii_upper);
  return out;
}

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ascii_upper(x) == ascii_upper(y);
         });
}

// The temporary file of a save is the target's name, ".tmp", the process id, "-" and a number.
constexpr std::string_view kTemporaryMark = ".tmp";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The digits at the start of `text`, taken off it.
std::string_view take_digits(std::string_view& text) {
  std::size_t n = 0;
  while (n < text.size() && is_digit(text[n])) ++n;
  const std::string_view digits = text.substr(0, n);
  text.remove_prefix(n);
  return digits;
}

// Takes `word` (in any case) off the start of `text`, if it is there.
bool take_word(std::string_view& text, std::string_view word) {
  if (text.size() < word.size() || !same_name_ignoring_case(text.substr(0, word.size()), word)) {
    return false;
  }
  text.remove_prefix(word.size());
  return true;
}

// Takes "VANTRO" and the number of a data file, none or 1 to 10, off the start of `name`.
bool take_numbered_stem(std::string_view& name) {
  if (!take_word(name, "VANTRO")) return false;
  const std::string_view number = take_digits(name);
  if (number.size() == 2) return number == "10";
  return number.size() < 2 && number != "0";
}

// Takes one of the program's data file names off the start of `name` (VANTRO.HST,
// vantro10.sco ...), with the time a deck saved beside its history file adds to it
// (".20261221-0935", ".20261221-0935-2") and the ".log" of a review log.
bool take_data_file_name(std::string_view& name) {
  static constexpr std::string_view kKinds[] = {"HST", "TXT", "DOC", "SCO", "SYS", "LST"};
  if (!take_numbered_stem(name)) return false;
  if (!take_word(name, ".")) return false;
  if (std::none_of(std::begin(kKinds), std::end(kKinds),
                   [&](std::string_view kind) { return take_word(name, kind); })) {
    return false;
  }
  std::string_view beside = name;
  if (take_word(beside, ".") && take_digits(beside).size() == 8 && take_word(beside, "-") &&
      take_digits(beside).size() == 4) {
    std::string_view counter = beside;
    if (take_word(counter, "-") && !take_digits(counter).empty()) beside = counter;
    name = beside;
  }
  // The review log that goes with a deck saved beside its history file.
  if (std::string_view log = name; take_word(log, ".log")) name = log;
  return true;
}

// The process id in `name` when it is what is left of a temporary's name after its target's:
// ".tmp", the process id, "-" and a number.
std::optional<long> temporary_mark_owner(std::string_view name) {
  if (!take_word(name, kTemporaryMark)) return std::nullopt;
  const std::string_view pid = take_digits(name);
  if (pid.empty() || !take_word(name, "-") || take_digits(name).empty() || !name.empty()) {
    return std::nullopt;
  }
  return std::strtol(std::string(pid).c_str(), nullptr, 10);
}

// The process id in the name of a save's temporary file, if `name` is one: leftovers are
// recognised only beside the program's own data files ("VANTRO3.HST.tmp1234-56").
std::optional<long> temporary_owner(std::string_view name) {
  if (!take_data_file_name(name)) return std::nullopt;
  return temporary_mark_owner(name);
}

// The same for a temporary of the file `target` ("english.hst.tmp1234-56").
std::optional<long> temporary_owner_of(std::string_view name, std::string_view target) {
  if (!name.starts_with(target)) return std::nullopt;
  name.remove_prefix(target.size());
  return temporary_mark_owner(name);
}

// Follows a chain of symbolic links to the file that is to be replaced.
std::optional<std::filesystem::path> real_target(std::filesystem::path path, int& error) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) return path;  // a new file, or a dangling link's target
      error = errno;
      return std::nullopt;
    }
    if (!S_ISLNK(st.st_mode)) return path;
    std::error_code ec;
    const std::filesystem::path link = std::filesystem::read_symlink(path, ec);
    if (ec) {
      error = ec.value();
      return std::nullopt;
    }
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  error = ELOOP;
  return std::nullopt;
}

int open_temporary(FileSystem& fs, const std::filesystem::path& target, mode_t mode,
                   std::filesystem::path& temporary) {
  const auto seed =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    temporary = target;
    temporary += std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
                 std::to_string((seed + attempt) % 1000000);
    const int fd = fs.open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// 0, or the errno of the open or the fsync that failed.
int sync_directory(FileSystem& fs, const std::filesystem::path& directory) {
  const int fd = fs.open(directory.empty() ? "." : directory, O_RDONLY | O_DIRECTORY, 0);
  if (fd < 0) return errno;
  const int error = fs.fsync(fd) != 0 ? errno : 0;
  fs.close(fd);
  return error;
}

}  // namespace

int read_exactly(FileSystem& fs, int fd, void* buffer, std::size_t size, off_t at) {
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = fs.pread(fd, out + done, size - done, at + static_cast<off_t>(done));
    if (got < 0) return errno;
    if (got == 0) return kFileTooShort;
    done += static_cast<std::size_t>(got);
  }
  return 0;
}

int write_exactly(FileSystem& fs, int fd, const void* buffer, std::size_t size, off_t at) {
  const auto* in = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = fs.pwrite(fd, in + done, size - done, at + static_cast<off_t>(done));
    if (put < 0) return errno;
    if (put == 0) return EIO;
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

std::filesystem::path resolve_fixed_name(const std::filesystem::path& directory,
                                         std::string_view name) {
  std::filesystem::path exact = directory / name;
  struct stat st {};
  if (::lstat(exact.c_str(), &st) == 0) return exact;
  // Several spellings may exist on a case-sensitive disk; the first in byte order wins.
  std::vector<std::string> found;
  list_directory(directory, [&](const ListedEntry& entry) {
    if (same_name_ignoring_case(entry.name, name)) found.emplace_back(entry.name);
  });
  if (!found.empty()) return directory / *std::min_element(found.begin(), found.end());
  return directory / upper_case(name);
}

int write_file_atomically(FileSystem& fs, const std::filesystem::path& target,
                          std::string_view bytes, Replace replace, mode_t new_mode) {
  int error = 0;
  const std::optional<std::filesystem::path> real = real_target(target, error);
  if (!real) return error;

  mode_t mode = new_mode;
  bool existed = false;
  struct stat st {};
  if (::stat(real->c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    // The user has made the file read-only: it is kept, not replaced behind their back.
    if ((st.st_mode & S_IWUSR) == 0) return EACCES;
    mode = st.st_mode & 07777;
    existed = true;
  } else if (errno != ENOENT) {
    return errno;
  }
  if (existed && replace == Replace::never) return EEXIST;

  std::filesystem::path temporary;
  const int fd = open_temporary(fs, *real, mode, temporary);
  if (fd < 0) return errno;
  hold_temporary(temporary);

  error = write_exactly(fs, fd, bytes.data(), bytes.size(), 0);
  if (error == 0 && existed && fs.fchmod(fd, mode) != 0) error = errno;
  if (error == 0 && fs.fsync(fd) != 0) error = errno;
  if (fs.close(fd) != 0 && error == 0) error = errno;
  if (error == 0) {
    const int moved =
        replace == Replace::never ? fs.rename_new(temporary, *real) : fs.rename(temporary, *real);
    if (moved != 0) error = errno;
  }
  if (error != 0) fs.unlink(temporary);
  release_temporary();
  if (error != 0) return error;
  // The new contents are in place and synced: a crash now leaves the old file or the new
  // one, whole. Syncing the directory only makes the new one certain, so its failure (some
  // file systems refuse it) does not turn a done save into a failed one; it is told apart.
  if (sync_directory(fs, real->parent_path()) != 0) return kNotSynced;
  return 0;
}

namespace {

// A temporary whose save is over: its process has ended (or is this one, which saves nothing
// at start-up). A save still running in another copy of the program keeps its file.
bool stale(long pid) {
  return pid <= 0 || pid == ::getpid() ||
         (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

}  // namespace

void remove_stale_temporaries_of(FileSystem& fs, const std::filesystem::path& target) {
  const std::string name = target.filename().string();
  const std::filesystem::path folder = target.parent_path();
  const std::filesystem::path base = folder.empty() ? "." : folder;
  list_directory(base, [&](const ListedEntry& entry) {
    const std::optional<long> owner = temporary_owner_of(entry.name, name);
    if (!owner) return;
    const std::filesystem::path path = base / entry.name;
    if (is_regular_entry(path, entry) && stale(*owner)) fs.unlink(path);
  });
}

bool is_fixed_deck_name(std::string_view name) {
  if (same_name_ignoring_case(name, "VANTRO.LST")) return true;
  if (!take_numbered_stem(name)) return false;
  return same_name_ignoring_case(name, ".HST");
}

void remove_stale_temporaries(FileSystem& fs, const std::filesystem::path& directory) {
  // A save replaces a linked data file where it really is, with its temporary beside it there.
  std::vector<std::filesystem::path> linked_targets;
  const std::filesystem::path base = directory.empty() ? "." : directory;
  // A name is made a path only when it is a temporary or a data file's.
  list_directory(base, [&](const ListedEntry& entry) {
    if (const std::optional<long> owner = temporary_owner(entry.name)) {
      const std::filesystem::path path = base / entry.name;
      if (is_regular_entry(path, entry) && stale(*owner)) fs.unlink(path);
      return;
    }
    std::string_view rest = entry.name;
    if (!take_data_file_name(rest) || !rest.empty()) return;
    const std::filesystem::path path = base / entry.name;
    if (!is_symlink_entry(path, entry)) return;
    int error = 0;
    if (std::optional<std::filesystem::path> real = real_target(path, error)) {
      linked_targets.push_back(*real);
    }
  });
  for (const std::filesystem::path& target : linked_targets) {
    remove_stale_temporaries_of(fs, target);
  }
}

int open_data_file(FileSystem& fs, const std::filesystem::path& path) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer that never comes.
  return fs.open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
}

DataFile unopened_data_file(int error) {
  DataFile file;
  file.error = error;
  file.status = (error == ENOENT || error == ENOTDIR) ? DataFile::Status::missing
                                                      : DataFile::Status::unreadable;
  return file;
}

DataFile read_data_file(FileSystem& fs, const std::filesystem::path& path, std::size_t limit) {
  const int fd = open_data_file(fs, path);
  if (fd < 0) return unopened_data_file(errno);
  DataFile file = read_open_data_file(fs, fd, limit);
  fs.close(fd);
  return file;
}

DataFile read_open_data_file(FileSystem& fs, int fd, std::size_t limit) {
  DataFile file;
  struct stat st {};
  if (fs.fstat(fd, st) != 0) {
    file.error = errno;
    file.status = DataFile::Status::unreadable;
    return file;
  }
  if (!S_ISREG(st.st_mode)) {
    file.error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
    file.status = DataFile::Status::unreadable;
    return file;
  }
  // One byte more than the limit tells a file of exactly `limit` bytes from a longer one.
  // The buffer starts at the file's size and grows only if the file grows meanwhile, so a
  // small file costs no more than its size.
  const auto size_now = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
  file.bytes.resize(std::min(size_now, limit) + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == file.bytes.size()) file.bytes.resize(std::min(limit + 1, 2 * got));
    const ssize_t n =
        fs.pread(fd, file.bytes.data() + got, file.bytes.size() - got, static_cast<off_t>(got));
    if (n < 0) {
      file.error = errno;
      break;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    if (got == limit + 1) break;
  }
  if (file.error != 0) {
    file.status = DataFile::Status::unreadable;
    file.bytes.clear();
  } else if (got > limit) {
    file.status = DataFile::Status::too_large;
    file.bytes.resize(limit);
  } else {
    file.status = DataFile::Status::ok;
    file.bytes.resize(got);
    file.identity =
        FileIdentity{st.st_dev, st.st_ino, static_cast<off_t>(got),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     std::hash<std::string_view>{}(file.bytes)};
  }
  return file;
}

}  // namespace vantro
