#pragma once
// The names other copies of a file get beside it when two writers meet: a drill's save beside a
// history file changed on disk, and the conflict copies of the usual file-sync programs.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantro::deck {

// Who made a file named `name` as a copy of `original`, in words ("Syncthing"); nothing when the
// name is no such copy's.
std::optional<std::string_view> conflict_copy_maker(std::string_view name,
                                                    std::string_view original);

struct ConflictCopy {
  std::filesystem::path path;
  std::string_view maker;
};

// The copies of `file` in its folder, by name.
std::vector<ConflictCopy> conflict_copies_of(const std::filesystem::path& file);

}  // namespace vantro::deck
