#include "platform/directory_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace vantro {
namespace {

ListedType type_of(unsigned char d_type) {
  switch (d_type) {
    case DT_REG:
      return ListedType::regular;
    case DT_DIR:
      return ListedType::directory;
    case DT_LNK:
      return ListedType::symlink;
    case DT_UNKNOWN:
      return ListedType::unknown;
    default:
      return ListedType::other;
  }
}

struct CloseDirectory {
  void operator()(DIR* directory) const { ::closedir(directory); }
};

}  // namespace

void list_directory(const std::filesystem::path& directory,
                    const std::function<void(const ListedEntry&)>& visit) {
  const std::unique_ptr<DIR, CloseDirectory> listing(
      ::opendir(directory.empty() ? "." : directory.c_str()));
  if (!listing) return;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    visit(ListedEntry{name, type_of(entry->d_type)});
  }
}

bool is_regular_entry(const std::filesystem::path& path, const ListedEntry& entry) {
  if (entry.type != ListedType::symlink && entry.type != ListedType::unknown) {
    return entry.type == ListedType::regular;
  }
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_symlink_entry(const std::filesystem::path& path, const ListedEntry& entry) {
  if (entry.type != ListedType::unknown) return entry.type == ListedType::symlink;
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace vantro
