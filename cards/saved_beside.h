#pragma once
// Where a deck goes when its history file has changed on disk since the load: a new file
// beside it, so that neither what the other program wrote nor this session's work is lost.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace vantro {

class FileSystem;

// The history file's name, the local time of the save to the minute and, from the second
// attempt on, a counter: "VANTRO.HST.20261221-0935", "VANTRO.HST.20261221-0935-2" ... It
// sorts next to the history file, and the catalogue never takes it for one.
std::string saved_beside_name(std::string_view history_name, const LocalTime& time, int attempt);

struct SavedBeside {
  std::filesystem::path path;  // the file written, or the last name tried
  int error = 0;               // 0, or the errno of the failure
};

// Writes `bytes` atomically under the first of those names that no file has, in the folder of
// `history`, with the history file's permissions; nothing that exists is ever written over.
SavedBeside save_beside(FileSystem& fs, const std::filesystem::path& history, const LocalTime& time,
                        std::string_view bytes);

}  // namespace vantro
