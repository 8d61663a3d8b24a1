#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/host/terminal/terminfo_keys.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

void put_short(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// A compiled description in the format tic writes: header, names, booleans, numbers, string
// offsets, string table.
std::string compiled_entry(int magic, const std::map<int, std::string>& strings) {
  const std::string names = "test|a terminal for tests";
  const int bools = 3;  // an odd count: the numbers start after a pad byte
  const int numbers = 2;
  const int string_count = strings.empty() ? 0 : strings.rbegin()->first + 1;
  std::string table;
  std::string offsets;
  for (int i = 0; i < string_count; ++i) {
    const auto found = strings.find(i);
    if (found == strings.end()) {
      put_short(offsets, -1);
      continue;
    }
    put_short(offsets, static_cast<int>(table.size()));
    table += found->second;
    table += '\0';
  }
  std::string out;
  for (const int value : {magic, static_cast<int>(names.size() + 1), bools, numbers, string_count,
                          static_cast<int>(table.size())}) {
    put_short(out, value);
  }
  out += names;
  out += '\0';
  out += std::string(bools, '\1');
  if (out.size() % 2 != 0) out += '\0';
  out += std::string(static_cast<std::size_t>(numbers) * (magic == 01036 ? 4 : 2), '\x50');
  return out + offsets + table;
}

const std::map<int, std::string> kStrings = {
    {55, "\x7F"},      // key_backspace: not an escape sequence, so not taken
    {61, "\033[B"},    // key_down
    {66, "\033[11~"},  // key_f1
    {87, "\033OA"},    // key_up
    {164, "\033[4~"},  // key_end
};

TEST(HostTerminfo, KeyStringsOfBothFormatsAreRead) {
  for (const int magic : {0432, 01036}) {
    const std::vector<KeySequence> keys = parse_terminfo_keys(compiled_entry(magic, kStrings));
    ASSERT_EQ(keys.size(), 4U) << magic;
    std::map<std::string, int> by_bytes;
    for (const KeySequence& key : keys) {
      EXPECT_TRUE(key.key.extended);
      by_bytes[key.bytes] = key.key.code;
    }
    EXPECT_EQ(by_bytes["\033[B"], 80);
    EXPECT_EQ(by_bytes["\033[11~"], 59);
    EXPECT_EQ(by_bytes["\033OA"], 72);
    EXPECT_EQ(by_bytes["\033[4~"], 79);
  }
}

TEST(HostTerminfo, MalformedEntriesGiveNothing) {
  const std::string good = compiled_entry(0432, kStrings);
  EXPECT_TRUE(parse_terminfo_keys("").empty());
  EXPECT_TRUE(parse_terminfo_keys(good.substr(0, good.size() - 3)).empty());  // cut short
  std::string bad_magic = good;
  bad_magic[0] = 'x';
  EXPECT_TRUE(parse_terminfo_keys(bad_magic).empty());
  // An offset pointing past the string table is skipped, the others are still read.
  std::string wild = good;
  const std::size_t offsets = 12 + 26 + 3 + 1 + 4;
  wild[offsets + 61 * 2] = '\x7F';
  EXPECT_EQ(parse_terminfo_keys(wild).size(), 3U);
}

TEST(HostTerminfo, DescriptionIsFoundByNameAndNamesCannotLeaveTheFolders) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "t");
  std::filesystem::create_directories(dir / "74");
  test::write_file(dir / "t" / "testterm", compiled_entry(0432, kStrings));
  test::write_file(dir / "74" / "tethered", "hex folder");
  test::write_file(dir / "secret", "not a terminal");
  const std::vector<std::string> folders = {dir / "missing", dir.path()};
  EXPECT_EQ(read_terminfo("testterm", folders), compiled_entry(0432, kStrings));
  EXPECT_EQ(read_terminfo("tethered", folders), "hex folder");
  for (const char* name : {"", "../secret", "t/../../secret", "..", ".hidden", "nosuch"}) {
    EXPECT_EQ(read_terminfo(name, folders), std::nullopt) << name;
  }
}

TEST(HostTerminfo, SystemXtermDescriptionHasTheCursorKeys) {
  const std::optional<std::string> xterm = read_terminfo("xterm", terminfo_directories());
  if (!xterm) GTEST_SKIP() << "no xterm description on this system";
  bool up = false;
  for (const KeySequence& key : parse_terminfo_keys(*xterm)) up |= key.key.code == 72;
  EXPECT_TRUE(up);
}

}  // namespace
}  // namespace vantro
