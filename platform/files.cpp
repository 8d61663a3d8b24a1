#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <vector>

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

std::string reason_of(int error) { return std::strerror(error); }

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

int open_temporary(const std::filesystem::path& target, mode_t mode,
                   std::filesystem::path& temporary) {
  const auto seed =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    temporary = target;
    temporary +=
        ".tmp" + std::to_string(::getpid()) + "-" + std::to_string((seed + attempt) % 1000000);
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

int write_all(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (put == 0) return EIO;
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

int sync_directory(const std::filesystem::path& directory) {
  const int fd =
      ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ::fsync(fd) != 0 ? errno : 0;
  ::close(fd);
  return error;
}

}  // namespace

std::filesystem::path resolve_fixed_name(const std::filesystem::path& directory,
                                         std::string_view name) {
  const std::filesystem::path exact = directory / name;
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(exact, ec))) return exact;
  // Several spellings may exist on a case-sensitive disk; the first in byte order wins.
  std::vector<std::string> found;
  for (std::filesystem::directory_iterator it(directory.empty() ? "." : directory, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (same_name_ignoring_case(entry, name)) found.push_back(entry);
  }
  if (!found.empty()) return directory / *std::min_element(found.begin(), found.end());
  return directory / upper_case(name);
}

std::string write_file_atomically(const std::filesystem::path& target, std::string_view bytes) {
  int error = 0;
  const std::optional<std::filesystem::path> real = real_target(target, error);
  if (!real) return reason_of(error);

  mode_t mode = 0666;  // a new text file, as the umask allows
  bool existed = false;
  struct stat st {};
  if (::stat(real->c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return reason_of(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    // The user has made the file read-only: it is kept, not replaced behind their back.
    if ((st.st_mode & S_IWUSR) == 0) return reason_of(EACCES);
    mode = st.st_mode & 07777;
    existed = true;
  } else if (errno != ENOENT) {
    return reason_of(errno);
  }

  std::filesystem::path temporary;
  const int fd = open_temporary(*real, mode, temporary);
  if (fd < 0) return reason_of(errno);

  error = write_all(fd, bytes);
  if (error == 0 && existed && ::fchmod(fd, mode) != 0) error = errno;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), real->c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return reason_of(error);
  }
  error = sync_directory(real->parent_path());
  return error == 0 ? std::string() : reason_of(error);
}

}  // namespace vantro
