/*
 * Gets a package from a file or from memory into a ZipReader and hands that to read_package. Both
 * ways put the archive's names to zip_refusal first, so an archive it refuses is never read as a
 * collection. A failure to open or stat the file leaves as a DeckError with the system's reason.
 */
#include "deck_tool/anki/package_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "deck_tool/anki/zip.h"
#include "deck_tool/model/deck_error.h"
#include "deck_tool/model/input_kind.h"
#include "platform/file_system.h"

namespace vantro::deck {

namespace {

// Closes the descriptor on every way out of read_package_file, thrown errors included. Copying is
// barred because a second owner would close it twice.
class OpenFile {
 public:
  OpenFile(FileSystem& files, int fd) : files_(files), fd_(fd) {}
  ~OpenFile() { files_.close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

 private:
  FileSystem& files_;
  int fd_;
};

}  // namespace

PackageContents read_package_file(FileSystem& files, const std::filesystem::path& path) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer that never comes.
  const int fd = files.open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) {
    throw DeckError(errno == ENOENT ? "no such file"
                                    : std::string("cannot be read: ") + std::strerror(errno));
  }
  const OpenFile open(files, fd);
  struct stat st {};
  if (files.fstat(fd, st) != 0) {
    throw DeckError(std::string("cannot be read: ") + std::strerror(errno));
  }
  // A FIFO or directory can open without error, but only a regular file has an st_size that bounds
  // the archive.
  if (!S_ISREG(st.st_mode)) throw DeckError("cannot be read: it is no regular file");
  ZipReader zip = ZipReader::from_file(files, fd, st.st_size);
  if (std::optional<std::string> why = zip_refusal(zip.names())) throw DeckError(*why);
  return read_package(zip);
}

PackageContents read_package_bytes(std::string_view bytes, std::size_t collection_limit) {
  ZipReader zip = ZipReader::from_memory(bytes);
  if (std::optional<std::string> why = zip_refusal(zip.names())) throw DeckError(*why);
  return read_package(zip, collection_limit);
}

}  // namespace vantro::deck
