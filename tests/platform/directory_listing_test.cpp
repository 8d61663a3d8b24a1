#include "platform/directory_listing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <string>

#include "tests/support/scenario.h"

namespace vantro {
namespace {

using test::TempDir;
using test::write_file;

// Every kind of entry a data directory holds, each once, seen as the directory lists it and as
// a file system that lists no types makes the program ask the file itself.
TEST(DirectoryListing, TellsFilesAndLinksApartAsTheFilesThemselvesDo) {
  TempDir dir;
  write_file(dir / "file", "x");
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink("file", dir / "to_file");
  std::filesystem::create_symlink("folder", dir / "to_folder");
  std::filesystem::create_symlink("nothing", dir / "dangling");
  struct Case {
    const char* name;
    bool regular;
    bool symlink;
  };
  const Case cases[] = {
      {"file", true, false},      {"folder", false, false},  {"to_file", true, true},
      {"to_folder", false, true}, {"dangling", false, true},
  };
  // The names live only as long as each call: they are kept as strings.
  std::map<std::string, ListedType> listed;
  int visits = 0;
  list_directory(dir.path(), [&](const ListedEntry& entry) {
    listed[std::string(entry.name)] = entry.type;
    ++visits;
  });
  EXPECT_EQ(visits, static_cast<int>(std::size(cases)));  // each once, no "." or ".."
  for (const Case& c : cases) {
    const std::filesystem::path path = dir / c.name;
    const auto found = listed.find(c.name);
    ASSERT_NE(found, listed.end()) << c.name;
    const ListedType type = found->second;
    for (const ListedType told : {type, ListedType::unknown}) {
      const ListedEntry entry{c.name, told};
      EXPECT_EQ(is_regular_entry(path, entry), c.regular) << c.name;
      EXPECT_EQ(is_symlink_entry(path, entry), c.symlink) << c.name;
    }
  }
}

TEST(DirectoryListing, AMissingDirectoryHasNoEntries) {
  TempDir dir;
  int visits = 0;
  list_directory(dir / "missing", [&](const ListedEntry&) { ++visits; });
  EXPECT_EQ(visits, 0);
}

}  // namespace
}  // namespace vantro
