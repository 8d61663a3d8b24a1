#include "cards/work_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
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

template <typename Record, std::size_t Size>
std::vector<std::byte> encode_all(std::span<const Record> records) {
  std::vector<std::byte> bytes(records.size() * Size);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto one = encode(records[i]);
    std::copy(one.begin(), one.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i * Size));
  }
  return bytes;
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
      text_(std::exchange(other.text_, {})),
      header_(std::exchange(other.header_, {})),
      scratch_(std::exchange(other.scratch_, {})) {}

WorkFiles& WorkFiles::operator=(WorkFiles&& other) noexcept {
  if (this != &other) {
    close_all();
    fs_ = other.fs_;
    n_ = other.n_;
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
  const auto text_bytes = encode_all<TextRecord, kTextRecordSize>(texts);
  if (const int error = write_exactly(*fs_, text_.fd, text_bytes.data(), text_bytes.size(), 0)) {
    return failure(error, FileStatus::Step::write, text_.path);
  }
  const auto header_bytes = encode_all<HeaderRecord, kHeaderRecordSize>(headers);
  if (const int error =
          write_exactly(*fs_, header_.fd, header_bytes.data(), header_bytes.size(), 0)) {
    return failure(error, FileStatus::Step::write, header_.path);
  }
  return {};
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
  std::vector<std::byte> bytes(static_cast<std::size_t>(n_) * kHeaderRecordSize);
  if (const int error = read_exactly(*fs_, header_.fd, bytes.data(), bytes.size(), 0)) {
    return failure(error, FileStatus::Step::read, header_.path);
  }
  headers.resize(static_cast<std::size_t>(n_));
  for (std::size_t i = 0; i < headers.size(); ++i) {
    std::array<std::byte, kHeaderRecordSize> one;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * kHeaderRecordSize),
                kHeaderRecordSize, one.begin());
    headers[i] = decode_header(one);
  }
  return {};
}

FileStatus WorkFiles::read_texts(std::vector<TextRecord>& texts) {
  if (FileStatus status = check_size(text_, kTextRecordSize); !status.ok()) return status;
  std::vector<std::byte> bytes(static_cast<std::size_t>(n_) * kTextRecordSize);
  if (const int error = read_exactly(*fs_, text_.fd, bytes.data(), bytes.size(), 0)) {
    return failure(error, FileStatus::Step::read, text_.path);
  }
  texts.resize(static_cast<std::size_t>(n_));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::array<std::byte, kTextRecordSize> one;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * kTextRecordSize), kTextRecordSize,
                one.begin());
    texts[i] = decode_text(one);
  }
  return {};
}

FileStatus WorkFiles::read_header(int position, HeaderRecord& header) {
  if (position < 0 || position >= n_) return failure(EINVAL, FileStatus::Step::read, header_.path);
  std::array<std::byte, kHeaderRecordSize> bytes;
  if (const int error = read_exactly(*fs_, header_.fd, bytes.data(), bytes.size(),
                                     offset_of(position, kHeaderRecordSize))) {
    return failure(error, FileStatus::Step::read, header_.path);
  }
  header = decode_header(bytes);
  return {};
}

FileStatus WorkFiles::write_header(int position, const HeaderRecord& header) {
  if (position < 0 || position >= n_) {
    return failure(EINVAL, FileStatus::Step::write, header_.path);
  }
  const auto bytes = encode(header);
  if (const int error = write_exactly(*fs_, header_.fd, bytes.data(), bytes.size(),
                                      offset_of(position, kHeaderRecordSize))) {
    return failure(error, FileStatus::Step::write, header_.path);
  }
  return {};
}

FileStatus WorkFiles::read_text(int card_number, TextRecord& text) {
  if (card_number < 0 || card_number >= n_) {
    return failure(EINVAL, FileStatus::Step::read, text_.path);
  }
  std::array<std::byte, kTextRecordSize> bytes;
  if (const int error = read_exactly(*fs_, text_.fd, bytes.data(), bytes.size(),
                                     offset_of(card_number, kTextRecordSize))) {
    return failure(error, FileStatus::Step::read, text_.path);
  }
  text = decode_text(bytes);
  return {};
}

FileStatus WorkFiles::replace_headers(std::span<const HeaderRecord> headers) {
  if (headers.size() != static_cast<std::size_t>(n_)) {
    return failure(EINVAL, FileStatus::Step::write, scratch_.path);
  }
  const auto bytes = encode_all<HeaderRecord, kHeaderRecordSize>(headers);
  if (const int error = write_exactly(*fs_, scratch_.fd, bytes.data(), bytes.size(), 0)) {
    return failure(error, FileStatus::Step::write, scratch_.path);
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
