#include "startup/system_file.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

PosixFileSystem fs;

using test::read_file;
using test::TempDir;
using test::write_file;

TEST(SystemFile, ValuesAreReadAsTheStandardConversionAndForcedIntoRange) {
  struct Case {
    std::string_view bytes;
    int max_mode;
    int machine_type;
    int hp100_mode;
  };
  const Case cases[] = {
      {"3\r\n2\r\n", 2, 3, 2},
      {"3\r\n2\r\n", 4, 3, 2},
      {"3\r\n4\r\n", 2, 3, 0},  // a palmtop file read by the desktop
      {"3\r\n4\r\n", 4, 3, 4},
      {"4\r\n1\r\n", 2, 4, 1},  // the mode is kept whatever the type
      {"2", 2, 2, 0},           // a single line without its line end
      {"2\n", 2, 2, 0},
      {"", 2, 0, 0},
      {"5\r\n1\r\n", 2, 0, 1},  // type out of range, mode still taken
      {"-1\r\n-1\r\n", 4, 0, 0},
      {"  +4xyz\r\n 2 \r\n", 2, 4, 2},  // blanks, sign, digits up to the first other byte
      {"abc\r\nz\r\n", 2, 0, 0},
      {"99999999999999999999\r\n1\r\n", 2, 0, 1},  // beyond any integer type
      {"1\r\r\n2\r\n", 2, 1, 2},                   // control characters are dropped
      {"\r\n3\r\n", 4, 0, 3},                      // an empty first line
      {"0\n0\n", 4, 0, 0},
      {"1\n2\n3\n4\n", 2, 1, 2},  // further lines are ignored
  };
  for (const Case& c : cases) {
    const SystemFile got = parse_system_file(c.bytes, c.max_mode);
    EXPECT_EQ(got.machine_type, c.machine_type) << testing::PrintToString(c.bytes);
    EXPECT_EQ(got.hp100_mode, c.hp100_mode) << testing::PrintToString(c.bytes);
  }
}

// Regression: a lead byte at the end of the first line took the CR of its CR LF, so the second
// line was read as the mode, where the same file with LF endings has no mode.
TEST(SystemFile, EitherLineEndReadsTheSame) {
  for (const std::string_view lf : {"3\202\n2\n", "3\n2\n", "\2024\n1\n", "2\n\202\n"}) {
    std::string cr_lf;
    for (const char c : lf) cr_lf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const int max_mode : {2, 4}) {
      const SystemFile a = parse_system_file(lf, max_mode);
      const SystemFile b = parse_system_file(cr_lf, max_mode);
      EXPECT_EQ(a.machine_type, b.machine_type) << testing::PrintToString(lf);
      EXPECT_EQ(a.hp100_mode, b.hp100_mode) << testing::PrintToString(lf);
    }
  }
  EXPECT_EQ(parse_system_file("3\202\r\n2\r\n", 4).hp100_mode, 0);
}

TEST(SystemFile, LongLineIsCutAtTheReaderBufferSize) {
  // 78 blanks leave no room for the digit that follows in the 80-byte buffer.
  const std::string line1 = std::string(78, ' ') + "4\r\n";
  EXPECT_EQ(parse_system_file(line1 + "1\r\n", 2).machine_type, 0);
  EXPECT_EQ(parse_system_file(std::string(77, ' ') + "4\r\n1\r\n", 2).machine_type, 4);
}

TEST(SystemFile, WritesEachValueWithCrLf) {
  EXPECT_EQ(system_file_bytes({3, 2}), "3\r\n2\r\n");
  EXPECT_EQ(system_file_bytes({0, 0}), "0\r\n0\r\n");
  EXPECT_EQ(system_file_bytes({3, 4}).size(), 6U);
}

TEST(SystemFile, FoundInAnyCaseAndWrittenUnderTheNameFound) {
  TempDir dir;
  EXPECT_EQ(read_system_file(fs, dir.path(), 2).machine_type, 0);  // no file at all
  write_file(dir / "vantro.sys", "4\r\n0\r\n");
  EXPECT_EQ(read_system_file(fs, dir.path(), 2).machine_type, 4);
  write_system_file(fs, dir.path(), {1, 0});
  EXPECT_EQ(read_file(dir / "vantro.sys"), "1\r\n0\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "VANTRO.SYS"));
}

TEST(SystemFile, NewFileGetsTheUpperCaseName) {
  TempDir dir;
  write_system_file(fs, dir.path(), {3, 1});
  EXPECT_EQ(read_file(dir / "VANTRO.SYS"), "3\r\n1\r\n");
}

TEST(SystemFile, FileThatCannotBeWrittenIsPassedOverSilently) {
  TempDir dir;
  write_file(dir / "VANTRO.SYS", "2\r\n0\r\n");
  std::filesystem::permissions(dir / "VANTRO.SYS", std::filesystem::perms::owner_read);
  write_system_file(fs, dir.path(), {4, 0});
  EXPECT_EQ(read_file(dir / "VANTRO.SYS"), "2\r\n0\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left behind
}

TEST(SystemFile, FolderInPlaceOfTheFileReadsAsNoFile) {
  TempDir dir;
  std::filesystem::create_directory(dir / "VANTRO.SYS");
  const SystemFile got = read_system_file(fs, dir.path(), 2);
  EXPECT_EQ(got.machine_type, 0);
  EXPECT_EQ(got.hp100_mode, 0);
}

}  // namespace
}  // namespace vantro
