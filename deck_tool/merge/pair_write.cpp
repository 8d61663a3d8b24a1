#include "deck_tool/merge/pair_write.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace vantro::deck {

namespace {

// What a file to be replaced is now.
struct Target {
  std::filesystem::path path;
  bool exists = false;
  mode_t mode = 0644;
};

int inspect(const std::filesystem::path& path, mode_t new_mode, Target& target) {
  target.path = path;
  target.mode = new_mode;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
  // A file the user made read-only is kept.
  if ((st.st_mode & S_IWUSR) == 0) return EACCES;
  target.exists = true;
  target.mode = st.st_mode & 07777;
  return 0;
}

// The bytes in a new file beside `target`, synced: named as every save's temporary is, so that
// what a killed merge leaves is cleared away as theirs is.
int write_beside(FileSystem& fs, const Target& target, std::string_view bytes,
                 std::filesystem::path& temporary) {
  int fd = -1;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = target.path;
    temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    fd = fs.open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, target.mode);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;
  int error = write_exactly(fs, fd, bytes.data(), bytes.size(), 0);
  // A file replaced keeps its mode, whatever the umask; a new one is made with the umask's.
  if (error == 0 && target.exists && fs.fchmod(fd, target.mode) != 0) error = errno;
  if (error == 0 && fs.fsync(fd) != 0) error = errno;
  if (fs.close(fd) != 0 && error == 0) error = errno;
  if (error != 0) fs.unlink(temporary);
  return error;
}

// Puts the new file in place; a file that was there is then under the temporary's name.
int put_in_place(FileSystem& fs, const Target& target, const std::filesystem::path& temporary) {
  const int moved =
      target.exists ? fs.exchange(temporary, target.path) : fs.rename_new(temporary, target.path);
  return moved == 0 ? 0 : errno;
}

// Undoes put_in_place.
void take_back(FileSystem& fs, const Target& target, const std::filesystem::path& temporary) {
  if (target.exists) {
    if (fs.exchange(temporary, target.path) == 0) fs.unlink(temporary);
  } else {
    fs.unlink(target.path);
  }
}

// Holds off the signals that end the tool while the two files are swapped into place, so that a
// Ctrl-C never leaves the new log beside the old deck.
class SwapWithoutSignals {
 public:
  SwapWithoutSignals() {
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, &before_);
  }
  ~SwapWithoutSignals() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SwapWithoutSignals(const SwapWithoutSignals&) = delete;
  SwapWithoutSignals& operator=(const SwapWithoutSignals&) = delete;

 private:
  sigset_t before_{};
};

int sync_folder(FileSystem& fs, const std::filesystem::path& folder) {
  const int fd = fs.open(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return errno;
  const int error = fs.fsync(fd) != 0 ? errno : 0;
  fs.close(fd);
  return error;
}

}  // namespace

PairWrite write_deck_and_log(FileSystem& fs, const std::filesystem::path& deck,
                             std::string_view deck_bytes, const std::filesystem::path& log_path,
                             const std::optional<std::string>& log, bool replace) {
  Target deck_target;
  Target log_target;
  if (const int error = inspect(deck, 0644, deck_target)) return {error, deck};
  if (deck_target.exists && !replace) return {EEXIST, deck};
  // The log is as private as the deck, and always its owner's to append to.
  if (const int error = inspect(log_path, (deck_target.mode & 0666) | 0600, log_target)) {
    return {error, log_path};
  }
  std::filesystem::path deck_temporary;
  std::filesystem::path log_temporary;
  if (const int error = write_beside(fs, deck_target, deck_bytes, deck_temporary)) {
    return {error, deck};
  }
  if (log) {
    if (const int error = write_beside(fs, log_target, *log, log_temporary)) {
      fs.unlink(deck_temporary);
      return {error, log_path};
    }
  }
  const SwapWithoutSignals held;
  if (log) {
    if (const int error = put_in_place(fs, log_target, log_temporary)) {
      fs.unlink(log_temporary);
      fs.unlink(deck_temporary);
      return {error, log_path};
    }
  }
  if (const int error = put_in_place(fs, deck_target, deck_temporary)) {
    if (log) take_back(fs, log_target, log_temporary);
    fs.unlink(deck_temporary);
    return {error, deck};
  }
  // The files replaced are under the temporaries' names now.
  if (deck_target.exists) fs.unlink(deck_temporary);
  if (log && log_target.exists) fs.unlink(log_temporary);
  if (sync_folder(fs, deck.parent_path()) != 0) return {kNotSynced, deck};
  return {};
}

}  // namespace vantro::deck
