#pragma once
// The floor of each pass over the deck: the same work done on records in memory, or on the
// same bytes read and written in one piece, with nothing in between.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "card_format/permute.h"
#include "card_format/random.h"
#include "records/records.h"
#include "tests/support/scenario.h"

namespace vantro::bench {

using Records = std::vector<HeaderRecord>;

inline void shuffle_floor(Records& records, std::span<std::uint16_t> table, Random& random) {
  permute_randomly(table, random);
  Records moved(records.size());
  for (std::size_t j = 0; j < records.size(); ++j) moved[table[j]] = records[j];
  records.swap(moved);
}

inline void restore_floor(Records& records) {
  Records moved(records.size());
  for (const auto& r : records) moved[r.card_number] = r;
  records.swap(moved);
}

inline void clear_markers_floor(Records& records) {
  for (auto& r : records) r.marker = kNotMarked;
}

// The sort of the ordering menu's `selector` (1 to 6), as a stable sort of the records.
inline void sort_floor(Records& records, int selector) {
  const auto key = [selector](const HeaderRecord& r) -> std::uint32_t {
    switch (selector) {
      case 2:
        return r.review_count;
      case 3:
        return r.level;
      case 4:
        return r.marker;
      case 5:
        return r.level < 6 ? 1 : 2;
      default:
        return r.date_stamp;
    }
  };
  std::stable_sort(records.begin(), records.end(), [&](const auto& a, const auto& b) {
    return selector == 6 ? key(a) > key(b) : key(a) < key(b);
  });
}

// Writes `bytes` as the whole of the file at `path`, synced to the disk when `sync`.
inline void put_file(const std::filesystem::path& path, const std::string& bytes, bool sync) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    std::abort();
  }
  if (sync) ::fsync(fd);
  ::close(fd);
}

// The floor of a load: the history file read, the work files' bytes written in one piece each.
inline void load_floor(const std::filesystem::path& history, const std::filesystem::path& folder,
                       const std::string& text_work, const std::string& header_work) {
  const std::string bytes = test::read_file(history);
  if (bytes.empty()) std::abort();
  put_file(folder / "VANTRO1.$$$", text_work, false);
  put_file(folder / "VANTRO2.$$$", header_work, false);
}

}  // namespace vantro::bench
