#include "cards/saved_beside.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/files.h"

namespace vantro {

namespace {

// Enough for a save every second of one minute, and then some.
constexpr int kAttempts = 100;

}  // namespace

std::string saved_beside_name(std::string_view history_name, const LocalTime& time, int attempt) {
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, ".%04d%02d%02d-%02d%02d", time.year, time.month, time.day,
                time.hour, time.minute);
  std::string name = std::string(history_name) + stamp;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name;
}

SavedBeside save_beside(FileSystem& fs, const std::filesystem::path& history, const LocalTime& time,
                        std::string_view bytes) {
  SavedBeside saved;
  // The deck is as private beside its history file as in it.
  mode_t mode = 0666;
  struct stat st {};
  if (::stat(history.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 0777;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    saved.path =
        history.parent_path() / saved_beside_name(history.filename().string(), time, attempt);
    // A name taken by anything, a dangling link too, is passed over: nothing is written through.
    std::error_code ec;
    if (std::filesystem::symlink_status(saved.path, ec).type() !=
        std::filesystem::file_type::not_found) {
      saved.error = EEXIST;
      continue;
    }
    saved.error = write_file_atomically(fs, saved.path, bytes, Replace::never, mode);
    if (saved.error != EEXIST) return saved;
  }
  return saved;
}

}  // namespace vantro
