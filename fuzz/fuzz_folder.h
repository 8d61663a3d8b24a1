#pragma once
// A folder of files a fuzz target may use for as long as it runs. libFuzzer ends a run with
// _Exit, so nothing removes it: instead the folders are reused. Each process takes the first
// folder whose lock no running process holds, so parallel jobs never share one, and no more
// folders are ever made than processes ran at once.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace vantro::fuzz {

// The folder, the same for every call in this process; its files are what earlier runs left.
inline const std::filesystem::path& fuzz_folder(std::string_view target) {
  static const std::filesystem::path folder = [&] {
    // /dev/shm where there is one: the targets write files at every input.
    std::error_code error;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, error)) base = std::filesystem::temp_directory_path();
    const std::string stem =
        "vantro-fuzz-" + std::string(target) + "-" + std::to_string(::getuid());
    for (int slot = 0; slot < 1000; ++slot) {
      const std::filesystem::path path = base / (stem + "-" + std::to_string(slot));
      const std::filesystem::path lock = base / (stem + "-" + std::to_string(slot) + ".lock");
      const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd < 0) continue;
      // Held until the process ends; the descriptor is never closed.
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        continue;
      }
      std::filesystem::create_directory(path, error);
      if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) {
        std::abort();
      }
      return path;
    }
    std::abort();
  }();
  return folder;
}

}  // namespace vantro::fuzz
