#pragma once
// The three work files of the loaded deck, held open from the load to the save: whatever
// happens to their names meanwhile (a deletion, another file put in their place), the deck
// stays whole. Each pass over the deck reads or writes a file in one call, and every call is
// checked; the records stay as they are laid out in records.h.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "records/records.h"

namespace vantro {

class FileSystem;

// The three work files: text records, header records, and the scratch file of a reordering.
struct WorkFileNames {
  int drive = 0;  // the work drive they are on: 0 the current directory, 1..8 drives A..H
  std::filesystem::path text = "VANTRO1.$$$";
  std::filesystem::path header = "VANTRO2.$$$";
  std::filesystem::path scratch = "VANTRO3.$$$";
};

// How a file operation ended: 0, or the errno (or kFileTooShort, kFileWrongSize,
// kFileChanged), the step that failed and the file it failed on.
struct FileStatus {
  enum class Step { none, create, reserve, read, write };
  int error = 0;
  Step step = Step::none;
  std::filesystem::path path;

  bool ok() const { return error == 0; }
};

class WorkFiles {
 public:
  // Makes the three files fresh (whatever had their names is removed first, never written
  // through) and reserves the room of n cards in each, so that no later write can run out of
  // it. Names that are not absolute are taken in `directory`. Nothing is left of the files
  // when this fails; `status` says why.
  static std::optional<WorkFiles> create(FileSystem& fs, const WorkFileNames& names,
                                         const std::filesystem::path& directory, int n,
                                         FileStatus& status);
  // The bytes the three files take on the work drive for n cards.
  static std::uint64_t room_needed(int n);

  WorkFiles(WorkFiles&& other) noexcept;
  WorkFiles& operator=(WorkFiles&& other) noexcept;
  WorkFiles(const WorkFiles&) = delete;
  WorkFiles& operator=(const WorkFiles&) = delete;
  // Closes the files and leaves them on the disk, as a run that ends without saving does.
  ~WorkFiles();

  int card_count() const { return n_; }

  // The load: text records by card number and header records by deck position, n of each.
  FileStatus write_cards(std::span<const TextRecord> texts, std::span<const HeaderRecord> headers);
  // Whole files, each in one read, after checking that the file has the size of n records.
  // The text records never change once written: read_texts fails with kFileChanged when they
  // are not those write_cards wrote.
  FileStatus read_headers(std::vector<HeaderRecord>& headers);
  FileStatus read_texts(std::vector<TextRecord>& texts);
  // One card at a time, for the drill and the games.
  FileStatus read_header(int position, HeaderRecord& header);
  FileStatus write_header(int position, const HeaderRecord& header);
  FileStatus read_text(int card_number, TextRecord& text);
  // A new deck order: the records go to the scratch file, which becomes the header file once
  // all of them are written; when any write fails, the deck is as it was.
  FileStatus replace_headers(std::span<const HeaderRecord> headers);

  // Closes the three files and deletes them: the deck has been saved.
  void remove();

 private:
  struct File {
    int fd = -1;
    std::filesystem::path path;
  };

  WorkFiles(FileSystem& fs, int n) : fs_(&fs), n_(n) {}
  FileStatus check_size(const File& file, std::size_t record_size);
  void close_all();

  FileSystem* fs_;
  int n_ = 0;
  std::optional<std::size_t> text_hash_;  // of the text records as written
  File text_;
  File header_;
  File scratch_;
};

}  // namespace vantro
