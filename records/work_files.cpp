#include "records/work_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/file_system.h"
#include "platform/files.h"

namespace vantro {

namespace {

// Work files hold a user's deck: nobody else may read them.
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

FileStatus failure(int error, FileStatus::Step step, const std::filesystem::path& path) {
  return FileStatus{error, step, path};
}

off_t offset_of(int record, std::size_t record_size) {
  return static_cast<off_t>(record) * static_cast<off_t>(record_size);
}

// Each work file holds one kind of record.
template <typename Record>
constexpr std::size_t kRecordSize =
    std::is_same_v<Record, HeaderRecord> ? kHeaderRecordSize : kTextRecordSize;

HeaderRecord decode(const std::array<std::byte, kHeaderRecordSize>& bytes) {
  return decode_header(bytes);
}
TextRecord decode(const std::array<std::byte, kTextRecordSize>& bytes) {
  return decode_text(bytes);
}

// Records `first` onwards of the file, as many as `records` holds, in one checked read.
template <typename Record>
FileStatus read_records(FileSystem& fs, int fd, const std::filesystem::path& path, int first,
                        std::span<Record> records) {
  constexpr std::size_t size = kRecordSize<Record>;
  std::vector<std::byte> bytes(records.size() * size);
  if (const int error = read_exactly(fs, fd, bytes.data(), bytes.size(), offset_of(first, size))) {
    return failure(error, FileStatus::Step::read, path);
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::array<std::byte, size> one;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * size), size, one.begin());
    records[i] = decode(one);
  }
  return {};
}

// The same for a write.
template <typename Record>
FileStatus write_records(FileSystem& fs, int fd, const std::filesystem::path& path, int first,
                         std::span<const Record> records) {
  constexpr std::size_t size = kRecordSize<Record>;
  std::vector<std::byte> bytes(records.size() * size);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto one = encode(records[i]);
    std::copy(one.begin(), one.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i * size));
  }
  if (const int error = write_exactly(fs, fd, bytes.data(), bytes.size(), offset_of(first, size))) {
    return failure(error, FileStatus::Step::write, path);
  }
  return {};
}

// A hash of the records' bytes as the text work file holds them.
std::size_t hash_of(std::span<const TextRecord> texts) {
  std::string bytes;
  bytes.reserve(texts.size() * kTextRecordSize);
  for (const TextRecord& text : texts) {
    const auto one = encode(text);
    bytes.append(reinterpret_cast<const char*>(one.data()), one.size());
  }
  return std::hash<std::string_view>{}(bytes);
}

}  // namespace

std::uint64_t WorkFiles::room_needed(int n) {
  const auto cards = static_cast<std::uint64_t>(n > 0 ? n : 0);
  return cards * (kTextRecordSize + 2 * kHeaderRecordSize);
}

std::optional<WorkFiles> WorkFiles::create(FileSystem& fs, const WorkFileNames& names,
                                           const std::filesystem::path& directory, int n,
                                           FileStatus& status) {
  WorkFiles files(fs, n);
  struct Plan {
    File* file;
    std::filesystem::path path;
    std::size_t record_size;
  };
  const Plan plans[] = {{&files.text_, directory / names.text, kTextRecordSize},
                        {&files.header_, directory / names.header, kHeaderRecordSize},
                        {&files.scratch_, directory / names.scratch, kHeaderRecordSize}};
  for (const Plan& plan : plans) {
    // A stale file, a link, a FIFO: the name is taken away from it, never written through.
    fs.unlink(plan.path);
    const int fd = fs.open(plan.path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, kOwnerOnly);
    if (fd < 0) {
      status = failure(errno, FileStatus::Step::create, plan.path);
      files.remove();
      return std::nullopt;
    }
    *plan.file = File{fd, plan.path};
  }
  for (const Plan& plan : plans) {
    if (fs.allocate(plan.file->fd, offset_of(n, plan.record_size)) != 0) {
      status = failure(errno, FileStatus::Step::reserve, plan.file->path);
      files.remove();
      return std::nullopt;
    }
  }
  status = {};
  return files;
}

WorkFiles::WorkFiles(WorkFiles&& other) noexcept
    : fs_(other.fs_),
      n_(other.n_),
      text_hash_(other.text_hash_),
      text_(std::exchange(other.text_, {})),
      header_(std::exchange(other.header_, {})),
      scratch_(std::exchange(other.scratch_, {})) {}

WorkFiles& WorkFiles::operator=(WorkFiles&& other) noexcept {
  if (this != &other) {
    close_all();
    fs_ = other.fs_;
    n_ = other.n_;
    text_hash_ = other.text_hash_;
    text_ = std::exchange(other.text_, {});
    header_ = std::exchange(other.header_, {});
    scratch_ = std::exchange(other.scratch_, {});
  }
  return *this;
}

WorkFiles::~WorkFiles() { close_all(); }

void WorkFiles::close_all() {
  for (File* file : {&text_, &header_, &scratch_}) {
    if (file->fd >= 0) fs_->close(file->fd);
    file->fd = -1;
  }
}

void WorkFiles::remove() {
  close_all();
  for (File* file : {&text_, &header_, &scratch_}) {
    if (!file->path.empty()) fs_->unlink(file->path);
    file->path.clear();
  }
}

FileStatus WorkFiles::write_cards(std::span<const TextRecord> texts,
                                  std::span<const HeaderRecord> headers) {
  if (FileStatus status = write_records(*fs_, text_.fd, text_.path, 0, texts); !status.ok()) {
    return status;
  }
  text_hash_ = hash_of(texts);
  return write_records(*fs_, header_.fd, header_.path, 0, headers);
}

FileStatus WorkFiles::check_size(const File& file, std::size_t record_size) {
  struct stat st {};
  if (fs_->fstat(file.fd, st) != 0) return failure(errno, FileStatus::Step::read, file.path);
  if (st.st_size != offset_of(n_, record_size)) {
    return failure(kFileWrongSize, FileStatus::Step::read, file.path);
  }
  return {};
}

FileStatus WorkFiles::read_headers(std::vector<HeaderRecord>& headers) {
  if (FileStatus status = check_size(header_, kHeaderRecordSize); !status.ok()) return status;
  headers.resize(static_cast<std::size_t>(n_));
  return read_records(*fs_, header_.fd, header_.path, 0, std::span(headers));
}

FileStatus WorkFiles::read_texts(std::vector<TextRecord>& texts) {
  if (FileStatus status = check_size(text_, kTextRecordSize); !status.ok()) return status;
  texts.resize(static_cast<std::size_t>(n_));
  if (FileStatus status = read_records(*fs_, text_.fd, text_.path, 0, std::span(texts));
      !status.ok()) {
    return status;
  }
  // Something else wrote into the file (its size unchanged): the items are not the deck's.
  if (text_hash_ && hash_of(texts) != *text_hash_) {
    return failure(kFileChanged, FileStatus::Step::read, text_.path);
  }
  return {};
}

FileStatus WorkFiles::read_header(int position, HeaderRecord& header) {
  if (position < 0 || position >= n_) return failure(EINVAL, FileStatus::Step::read, header_.path);
  return read_records(*fs_, header_.fd, header_.path, position, std::span(&header, 1));
}

FileStatus WorkFiles::write_header(int position, const HeaderRecord& header) {
  if (position < 0 || position >= n_) {
    return failure(EINVAL, FileStatus::Step::write, header_.path);
  }
  return write_records(*fs_, header_.fd, header_.path, position, std::span(&header, 1));
}

FileStatus WorkFiles::read_text(int card_number, TextRecord& text) {
  if (card_number < 0 || card_number >= n_) {
    return failure(EINVAL, FileStatus::Step::read, text_.path);
  }
  return read_records(*fs_, text_.fd, text_.path, card_number, std::span(&text, 1));
}

FileStatus WorkFiles::replace_headers(std::span<const HeaderRecord> headers) {
  if (headers.size() != static_cast<std::size_t>(n_)) {
    return failure(EINVAL, FileStatus::Step::write, scratch_.path);
  }
  if (FileStatus status = write_records(*fs_, scratch_.fd, scratch_.path, 0, headers);
      !status.ok()) {
    return status;
  }
  // The scratch file now holds the whole new order: it becomes the header file. The names
  // follow where the file system can swap them; the deck itself is reached through the
  // descriptors, so it is whole either way.
  if (fs_->exchange(scratch_.path, header_.path) == 0) {
    std::swap(header_.fd, scratch_.fd);
  } else {
    std::swap(header_, scratch_);
  }
  return {};
}

}  // namespace vantro
