#pragma once
// The steps every reordering of the deck shares.

#include <cstdint>
#include <optional>
#include <string_view>

#include "cards/card_store.h"
#include "cards/record_file.h"

namespace vantro {

struct Context;

// The two work files of a reordering: the header records and the scratch copy of them in
// their new order. The scratch file is deleted once both are closed.
class ReorderFiles {
 public:
  explicit ReorderFiles(Context& ctx);
  ReorderFiles(const ReorderFiles&) = delete;
  ReorderFiles& operator=(const ReorderFiles&) = delete;
  ~ReorderFiles();

  RecordFile& header() { return *header_; }
  RecordFile& scratch() { return *scratch_; }

  // The last pass: scratch record j becomes header record j, for j = 0 .. n - 1.
  void copy_back(int n, std::string_view mark_utf8, int steps);

 private:
  Context& ctx_;
  std::optional<RecordFile> header_;
  std::optional<RecordFile> scratch_;
};

// n cut to what the resident tables hold: 0 to 5000 cards.
int deck_size(int n);

// Counts one card of `level`; a level outside 1..6 is not counted.
void count_level(LevelCounts& counts, std::uint8_t level);

}  // namespace vantro
