#include "cards/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "cards/failure_report.h"
#include "console/shutdown.h"
#include "console/text.h"
#include "platform/files.h"
#include "run/context.h"

namespace vantro {

namespace {

// Work files hold a user's deck: nobody else may read them.
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

int open_fd(const std::filesystem::path& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int open_in_mode(const std::filesystem::path& path, char mode) {
  switch (mode) {
    case 'c':
      return open_fd(path, O_RDWR | O_CREAT);
    case 'r':
      return open_fd(path, O_RDONLY);
    case 'w': {
      const int fd = open_fd(path, O_RDWR);
      return fd >= 0 ? fd : open_fd(path, O_RDWR | O_CREAT);
    }
    default:
      return -1;
  }
}

}  // namespace

RecordFile RecordFile::open(Context& ctx, const std::filesystem::path& path,
                            std::size_t record_size, char mode) {
  const std::filesystem::path full = ctx.path_of(path);
  const std::filesystem::path found =
      resolve_fixed_name(full.parent_path(), full.filename().string());
  const int fd = open_in_mode(found, mode);
  if (fd < 0) {
    const int error = errno;
    ctx.console.clear_screen();
    end_with_message(ctx.console, cannot_open_message(found, error), 1);
  }
  return RecordFile(fd, record_size);
}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), record_size_(other.record_size_) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    record_size_ = other.record_size_;
  }
  return *this;
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

void RecordFile::read_record(std::uint32_t n, void* buffer) {
  const off_t at = static_cast<off_t>(n) * static_cast<off_t>(record_size_);
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  // Stops at the end of the file or on an error; what was not read stays as it was.
  while (done < record_size_) {
    const ssize_t got =
        ::pread(fd_, out + done, record_size_ - done, at + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
}

void RecordFile::write_record(std::uint32_t n, const void* buffer) {
  const off_t at = static_cast<off_t>(n) * static_cast<off_t>(record_size_);
  const auto* in = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < record_size_) {
    const ssize_t put =
        ::pwrite(fd_, in + done, record_size_ - done, at + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
}

}  // namespace vantro
