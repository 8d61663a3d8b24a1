#pragma once
// Files of fixed-size records (the score file), opened for raw access.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace vantro {

struct Context;

class RecordFile {
 public:
  // `path` is resolved in the current directory, its file name found case-insensitively.
  // Modes: 'c' read-write, created owner-only if missing, never truncated; 'r' read-only;
  // 'w' read-write, created as 'c' does when missing. Symbolic links are not followed.
  // A file that cannot be opened ends the program with the open-failure message, shown once
  // the terminal has been given back.
  static RecordFile open(Context& ctx, const std::filesystem::path& path, std::size_t record_size,
                         char mode);

  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  // Reads record n into buffer (record_size bytes); a short read leaves the rest as it was.
  void read_record(std::uint32_t n, void* buffer);
  // Writes record n; at or beyond the end the file grows.
  void write_record(std::uint32_t n, const void* buffer);

  std::size_t record_size() const { return record_size_; }

 private:
  RecordFile(int fd, std::size_t record_size) : fd_(fd), record_size_(record_size) {}
  int fd_ = -1;
  std::size_t record_size_ = 0;
};

}  // namespace vantro
