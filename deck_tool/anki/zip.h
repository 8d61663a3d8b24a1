#pragma once
// The zip archive an Anki package is: written whole in memory, and read from memory or from a
// file without reading more of it than the entries asked for.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace vantro {
class FileSystem;
}

namespace vantro::deck {

struct ZipEntry {
  std::string name;
  std::string_view bytes;
};

// An archive of `entries`, deflated, each dated `mtime` (calendar seconds). Throws DeckError.
std::string write_zip(std::span<const ZipEntry> entries, std::int64_t mtime);

// Every failure throws DeckError.
class ZipReader {
 public:
  static ZipReader from_memory(std::string_view bytes);
  // The archive in the open file `fd` of `size` bytes; the descriptor stays the caller's.
  static ZipReader from_file(FileSystem& files, int fd, off_t size);
  ~ZipReader();
  ZipReader(ZipReader&&) noexcept;
  ZipReader& operator=(ZipReader&&) = delete;

  const std::vector<std::string>& names() const { return names_; }
  bool contains(std::string_view name) const;
  // The entry's bytes, refused when there are more than `limit` of them.
  std::string read(std::string_view name, std::size_t limit);

 private:
  struct FileSource;
  ZipReader(zip* archive, std::unique_ptr<FileSource> source);
  zip* archive_ = nullptr;
  std::unique_ptr<FileSource> source_;
  std::vector<std::string> names_;
};

}  // namespace vantro::deck
