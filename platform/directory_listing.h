#pragma once
// The entries of a directory as the system lists them, names and types, with no path made for
// an entry nobody asks about: a start-up looks through the current directory twice.

#include <filesystem>
#include <functional>
#include <string_view>

namespace vantro {

// What the directory says an entry is; unknown where its file system does not say.
enum class ListedType : unsigned char { regular, directory, symlink, other, unknown };

struct ListedEntry {
  std::string_view name;  // valid only during the call that is given it
  ListedType type = ListedType::unknown;
};

// Calls `visit` for every entry of `directory` (the current one when it is empty) but "." and
// "..", in the directory's order. A directory that cannot be opened has no entries; an error
// part way ends the listing with the entries given so far.
void list_directory(const std::filesystem::path& directory,
                    const std::function<void(const ListedEntry&)>& visit);

// Whether the entry, found at `path`, is a regular file once symbolic links are followed; and
// whether it is a symbolic link itself. The file is asked only when the listing did not tell.
bool is_regular_entry(const std::filesystem::path& path, const ListedEntry& entry);
bool is_symlink_entry(const std::filesystem::path& path, const ListedEntry& entry);

}  // namespace vantro
