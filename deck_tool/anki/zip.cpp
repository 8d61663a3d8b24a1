/*
 * Writes a zip archive into memory and reads one back through libzip, turning its failures into
 * DeckError. write_zip() adds the entries to an archive over a memory buffer, closes it, and only
 * then copies the finished bytes out. ZipReader opens its archive over the caller's bytes or over
 * a FileSource, whose callbacks fetch parts of the file as libzip asks for them. Both ways meet in
 * open_archive() and the private constructor, which lists the names; read() then inflates one
 * entry at a time. Much of the order here follows from who owns a libzip source at each moment.
 */
#include "deck_tool/anki/zip.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>

#include "deck_tool/model/bounded_bytes.h"
#include "deck_tool/model/deck_error.h"
#include "platform/file_system.h"

namespace vantro::deck {

namespace {

// Copies the text before zip_error_fini(), as the error owns the string. The error is finished
// afterwards, so a caller must not finish it again.
std::string zip_message(zip_error_t& error) {
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// Leaves the archive open: it belongs to the ZipReader, whose destructor discards it.
[[noreturn]] void fail_archive(zip* archive, const std::string& what) {
  throw DeckError(what + ": " + zip_strerror(archive));
}

}  // namespace

std::string write_zip(std::span<const ZipEntry> entries, std::int64_t mtime) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer == nullptr) throw DeckError("the package cannot be made: " + zip_message(error));
  zip* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    zip_source_free(buffer);
    throw DeckError("the package cannot be made: " + zip_message(error));
  }
  // The buffer outlives the archive: it holds what closing the archive writes.
  zip_source_keep(buffer);
  // For failures once the archive is open. The message is copied first, as zip_discard() frees the
  // archive that holds it; the discard drops the archive's hold on the buffer, and
  // zip_source_free() the one kept above.
  const auto abandon = [&](const std::string& what) {
    const std::string text = what + ": " + zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(buffer);
    throw DeckError(text);
  };
  for (const ZipEntry& entry : entries) {
    // The 0 tells libzip not to free the bytes. It does not copy them either, and reads them only
    // in zip_close(), so the entries' bytes must stay alive until then.
    zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    if (source == nullptr) abandon("the package cannot be made");
    // With ZIP_FL_OVERWRITE a later entry of the same name replaces the earlier one, so no archive
    // is written with the duplicates that open_archive() refuses.
    const zip_int64_t index =
        zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      // The archive takes over a source only when the add succeeds; after a failure it is still
      // ours to free.
      zip_source_free(source);
      abandon("the package cannot be made");
    }
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), static_cast<time_t>(mtime), 0);
    // zlib's default level (libzip's own is 9, which takes twice the time for 2 % less size).
    constexpr zip_uint32_t kDeflateLevel = 6;
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                             kDeflateLevel);
  }
  // The entries are deflated and written here. A failed close leaves the archive open, so
  // abandon() can still discard it.
  if (zip_close(archive) != 0) abandon("the package cannot be made");

  std::string bytes;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(buffer, &stat) != 0 || zip_source_open(buffer) != 0) {
    zip_source_free(buffer);
    throw DeckError("the package cannot be made");
  }
  bytes.resize(static_cast<std::size_t>(stat.size));
  const zip_int64_t read = zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  if (read != static_cast<zip_int64_t>(bytes.size())) {
    throw DeckError("the package cannot be made");
  }
  return bytes;
}

// The file's bytes through the file operations of the tool, read where libzip asks.
struct ZipReader::FileSource {
  // Neither the file operations nor the descriptor is owned: both must outlive the reader.
  FileSystem* files = nullptr;
  int fd = -1;
  zip_uint64_t size = 0;
  zip_uint64_t offset = 0;
  zip_error_t error;

  // libzip takes a plain function and a state pointer; this leads the call back to the object.
  static zip_int64_t call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<FileSource*>(state)->run(data, length, command);
  }

  zip_int64_t run(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_OPEN:
        offset = 0;
        return 0;
      case ZIP_SOURCE_READ: {
        // Cut to what is left of the file: at offset 90 of 100 a request for 64 becomes 10, and at
        // the end 0, which libzip takes as the end. The inner min keeps the unsigned subtraction
        // from wrapping.
        const zip_uint64_t wanted = std::min(length, size - std::min(size, offset));
        zip_uint64_t done = 0;
        while (done < wanted) {
          // A read may return fewer bytes than asked, so the loop goes on from where it stopped.
          // The position is passed each time, so reading does not depend on the descriptor's own.
          const ssize_t got = files->pread(fd, static_cast<char*>(data) + done, wanted - done,
                                           static_cast<off_t>(offset + done));
          if (got < 0 && errno == EINTR) continue;
          if (got < 0) {
            zip_error_set(&error, ZIP_ER_READ, errno);
            return -1;
          }
          // The file ended before the size given at opening, as when it was cut short meanwhile:
          // an error, not a short read.
          if (got == 0) {
            zip_error_set(&error, ZIP_ER_EOF, 0);
            return -1;
          }
          done += static_cast<zip_uint64_t>(got);
        }
        offset += done;
        return static_cast<zip_int64_t>(done);
      }
      case ZIP_SOURCE_CLOSE:
      // Nothing to release: the ZipReader owns this object, and the caller the descriptor.
      case ZIP_SOURCE_FREE:
        return 0;
      case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = size;
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&error, data, length);
      case ZIP_SOURCE_SEEK: {
        // Works out the target from the start, the current offset or the end, and refuses one
        // outside the file.
        const zip_int64_t to = zip_source_seek_compute_offset(offset, size, data, length, &error);
        if (to < 0) return -1;
        offset = static_cast<zip_uint64_t>(to);
        return 0;
      }
      case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(offset);
      case ZIP_SOURCE_SUPPORTS:
        // The list ends at -1. It names no command for writing, which suits an archive opened with
        // ZIP_RDONLY.
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
            ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
      default:
        zip_error_set(&error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }
};

namespace {

// Takes over `source`: the archive owns it on success, and it is freed here on failure.
// ZIP_CHECKCONS adds stricter checks of the archive's consistency when it is opened.
zip* open_archive(zip_source_t* source) {
  zip_error_t error;
  zip_error_init(&error);
  zip* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive == nullptr) {
    zip_source_free(source);
    // Two entries of one name: which of them a program reads is anybody's guess.
    if (zip_error_code_zip(&error) == ZIP_ER_EXISTS) {
      zip_error_fini(&error);
      throw DeckError("the archive holds two entries of the same name: it is damaged");
    }
    throw DeckError("no zip archive: " + zip_message(error));
  }
  zip_error_fini(&error);
  return archive;
}

}  // namespace

// The bytes are not copied, so they must outlive the reader.
ZipReader ZipReader::from_memory(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) throw DeckError("no zip archive: " + zip_message(error));
  zip_error_fini(&error);
  return ZipReader(open_archive(source), nullptr);
}

ZipReader ZipReader::from_file(FileSystem& files, int fd, off_t size) {
  // On the heap because libzip keeps its address: moving the reader moves only the pointer, and
  // the object stays where it is.
  auto state = std::make_unique<FileSource>();
  state->files = &files;
  state->fd = fd;
  state->size = static_cast<zip_uint64_t>(size);
  zip_error_init(&state->error);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_function_create(&FileSource::call, state.get(), &error);
  if (source == nullptr) throw DeckError("no zip archive: " + zip_message(error));
  zip_error_fini(&error);
  // Opened while `state` still owns the callbacks' object, since freeing the source after a
  // failure calls it once more.
  zip* archive = open_archive(source);
  return ZipReader(archive, std::move(state));
}

ZipReader::ZipReader(zip* archive, std::unique_ptr<FileSource> source)
    : archive_(archive), source_(std::move(source)) {
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    // Raw names are the bytes as stored; read() looks entries up with the same flag, so a listed
    // name finds its entry without any conversion.
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (name != nullptr) names_.emplace_back(name);
  }
}

ZipReader::~ZipReader() {
  // Discarding the archive calls FileSource to close and free, so it comes before the error is
  // finished and the object destroyed. A reader that was moved from has neither and does nothing.
  if (archive_ != nullptr) zip_discard(archive_);
  if (source_) zip_error_fini(&source_->error);
}

ZipReader::ZipReader(ZipReader&& other) noexcept
    : archive_(other.archive_), source_(std::move(other.source_)), names_(std::move(other.names_)) {
  // The raw pointer has to be cleared by hand, or both readers would discard the same archive.
  other.archive_ = nullptr;
}

bool ZipReader::contains(std::string_view name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

std::string ZipReader::read(std::string_view name, std::size_t limit) {
  // libzip needs a string that ends in a zero byte, which a string_view does not promise.
  const std::string wanted(name);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(archive_, wanted.c_str(), ZIP_FL_ENC_RAW, &stat) != 0) {
    fail_archive(archive_, wanted);
  }
  // Refuses by the declared size before anything is inflated. The shift gives units of 2^20 bytes:
  // a limit of 268435456 is shown as 256.
  if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > limit) {
    throw DeckError(wanted + " is larger than " + std::to_string(limit >> 20) + " M bytes");
  }
  // The size the archive's directory gives the entry; none is no bound of its own.
  const std::size_t declared = (stat.valid & ZIP_STAT_SIZE) != 0
                                   ? static_cast<std::size_t>(stat.size)
                                   : std::numeric_limits<std::size_t>::max();
  zip_file_t* file = zip_fopen(archive_, wanted.c_str(), ZIP_FL_ENC_RAW);
  if (file == nullptr) fail_archive(archive_, wanted + " cannot be read");
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
    if (got < 0) {
      // Copied before zip_fclose(), which frees the file and its message with it.
      const std::string text = wanted + " is damaged: " + zip_file_strerror(file);
      zip_fclose(file);
      throw DeckError(text);
    }
    if (got == 0) break;
    const auto size = static_cast<std::size_t>(got);
    // An entry that inflates past the size the archive's directory gives it is damaged: it is
    // not read on to the limit.
    if (size > declared - bytes.size()) {
      zip_fclose(file);
      throw DeckError(wanted + " is damaged: it holds more than the archive says (" +
                      std::to_string(declared) + " bytes)");
    }
    // Decides for an entry without a declared size; a declared one is already known to be within
    // the limit.
    if (!append_within(bytes, chunk, size, limit)) {
      zip_fclose(file);
      throw DeckError(wanted + " is larger than " + std::to_string(limit >> 20) + " M bytes");
    }
  }
  if (zip_fclose(file) != 0) fail_archive(archive_, wanted + " is damaged");
  return bytes;
}

}  // namespace vantro::deck
