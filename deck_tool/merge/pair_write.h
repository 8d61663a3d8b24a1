#pragma once
// A deck and its review log replaced together: both are written whole beside their names
// first, the log is swapped into place, then the deck; a step that fails puts the log back, so
// that a failure leaves both files as they were.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace vantro::deck {

struct PairWrite {
  int error = 0;               // 0, kNotSynced, or the errno of the step that failed
  std::filesystem::path file;  // the file the failed step was on
};

// `deck` is replaced (or made, where `replace` is false it must not exist); `log`, when given,
// goes into `log_path` in the same way, replacing what is there.
PairWrite write_deck_and_log(FileSystem& fs, const std::filesystem::path& deck,
                             std::string_view deck_bytes, const std::filesystem::path& log_path,
                             const std::optional<std::string>& log, bool replace);

}  // namespace vantro::deck
