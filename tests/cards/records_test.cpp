#include "records/records.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cards/progress_marks.h"
#include "cards/record_file.h"
#include "console/program_exit.h"
#include "console/text.h"
#include "editions/desktop/desktop_edition.h"
#include "platform/sim/sim_machine.h"
#include "records/date_stamp.h"
#include "run/context.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

std::string bytes_of(const auto& array) {
  std::string out;
  for (std::byte b : array) out += static_cast<char>(b);
  return out;
}

TEST(Records, HeaderRecordIsTenLittleEndianBytes) {
  const HeaderRecord record{0x1234, 0x89ABCDEF, 0x5678, 6, kMarked};
  EXPECT_EQ(bytes_of(encode(record)),
            std::string("\x34\x12\xEF\xCD\xAB\x89\x78\x56\x06\x01", kHeaderRecordSize));
  EXPECT_EQ(decode_header(encode(record)), record);
}

TEST(Records, TextRecordLaysTheItemsOutAt0And31And72) {
  TextRecord record;
  record.item1 = {'a'};
  record.item2 = {'b', 'c'};
  record.item3.fill('z');
  record.item3.back() = '\0';
  const std::string bytes = bytes_of(encode(record));
  ASSERT_EQ(bytes.size(), kTextRecordSize);
  EXPECT_EQ(bytes.substr(0, 2), std::string("a\0", 2));
  EXPECT_EQ(bytes.substr(31, 3), std::string("bc\0", 3));
  EXPECT_EQ(bytes.substr(72), std::string(50, 'z') + '\0');
  const TextRecord back = decode_text(encode(record));
  EXPECT_EQ(item_text(back.item1), "a");
  EXPECT_EQ(item_text(back.item2), "bc");
  EXPECT_EQ(item_text(back.item3), std::string(50, 'z'));
}

TEST(DateStamp, ConvertsBothWaysIn32Bits) {
  struct Case {
    std::int64_t seconds;
    std::uint32_t stamp;
  };
  const std::vector<Case> cases = {
      {631152000, 0},
      {631152000 + 3599, 0},
      {631152000 + 3600, 1},
      {631152000 - 1, 0},         // truncation toward zero
      {631152000 - 7200, 0},      // before 1990: no negative stamps
      {867078000, 65535},         // 1997-06-23 15:00 UTC
      {867078000 + 3600, 65536},  // where the 16-bit count wrapped to 0
      {1797724800, 324048},       // 2026-12-20 00:00 UTC
  };
  for (const Case& c : cases) {
    EXPECT_EQ(date_stamp_at(c.seconds), c.stamp) << c.seconds;
  }
  EXPECT_EQ(calendar_time_of(65535), 867078000);
  EXPECT_EQ(calendar_time_of(324048), 1797724800);
  EXPECT_EQ(calendar_time_of(4294967295U), 4294967295LL * 3600 + 631152000);
}

class RecordFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  SimMachine sim;
  Context ctx{sim, desktop_edition(), dir.path()};
};

TEST_F(RecordFileTest, AddressesRecordNAtNTimesTheSize) {
  {
    RecordFile file = RecordFile::open(ctx, "VANTRO1.$$$", kTextRecordSize, 'c');
    std::string record(kTextRecordSize, '\0');
    record[0] = 'q';
    file.write_record(4999, record.data());
  }
  const std::string bytes = read_file(dir / "VANTRO1.$$$");
  ASSERT_EQ(bytes.size(), 5000 * kTextRecordSize);
  EXPECT_EQ(bytes[4999 * kTextRecordSize], 'q');
  EXPECT_EQ(bytes[4998 * kTextRecordSize], '\0');

  RecordFile file = RecordFile::open(ctx, "VANTRO1.$$$", kTextRecordSize, 'r');
  std::string back(kTextRecordSize, 'x');
  file.read_record(4999, back.data());
  EXPECT_EQ(back, "q" + std::string(kTextRecordSize - 1, '\0'));
}

TEST_F(RecordFileTest, ShortReadLeavesTheRestOfTheBuffer) {
  write_file(dir / "VANTRO2.$$$", std::string(kHeaderRecordSize + 3, '\x01'));
  RecordFile file = RecordFile::open(ctx, "VANTRO2.$$$", kHeaderRecordSize, 'r');
  std::string buffer(kHeaderRecordSize, 'G');
  file.read_record(1, buffer.data());
  EXPECT_EQ(buffer, "\x01\x01\x01GGGGGGG");
  file.read_record(7, buffer.data());  // past the end: nothing changes
  EXPECT_EQ(buffer, "\x01\x01\x01GGGGGGG");
}

TEST_F(RecordFileTest, ModesCreateOwnerOnlyAndNeverTruncate) {
  write_file(dir / "VANTRO2.$$$", std::string(kHeaderRecordSize * 2, '\x05'));
  { RecordFile file = RecordFile::open(ctx, "VANTRO2.$$$", kHeaderRecordSize, 'c'); }
  EXPECT_EQ(read_file(dir / "VANTRO2.$$$").size(), kHeaderRecordSize * 2);

  // 'w' on a missing file creates an empty one instead of failing.
  { RecordFile file = RecordFile::open(ctx, "VANTRO3.$$$", kHeaderRecordSize, 'w'); }
  ASSERT_TRUE(std::filesystem::exists(dir / "VANTRO3.$$$"));
  EXPECT_EQ(std::filesystem::file_size(dir / "VANTRO3.$$$"), 0U);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "VANTRO3.$$$").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600U);

  // A fixed name is found in any case.
  write_file(dir / "vantro.sco", std::string(560, 'S'));
  RecordFile score = RecordFile::open(ctx, "VANTRO.SCO", 560, 'c');
  std::string record(560, '\0');
  score.read_record(0, record.data());
  EXPECT_EQ(record, std::string(560, 'S'));
}

// The message names the file where it is and stays readable after the program has ended.
TEST_F(RecordFileTest, OpenFailureShowsTheMessageAndEndsTheProgram) {
  struct Case {
    const char* name;
    char mode;
  };
  std::filesystem::create_symlink(dir / "elsewhere", dir / "VANTRO2.$$$");
  for (const Case& c :
       {Case{"VANTRO1.$$$", 'r'}, Case{"VANTRO2.$$$", 'c'}, Case{"VANTRO2.$$$", 'w'}}) {
    SimMachine machine;
    Context run{machine, desktop_edition(), dir.path()};
    try {
      RecordFile::open(run, c.name, kHeaderRecordSize, c.mode);
      ADD_FAILURE() << c.name << " opened in mode " << c.mode;
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.status, 1);
    }
    EXPECT_EQ(machine.parting_message().rfind(
                  sjis("指定したディレクトリ にファイル  ") + (dir / c.name).string() +
                      sjis("  が存在しないか、オープン できません") + "\n" + sjis("理由: "),
                  0),
              0U)
        << c.name;
  }
  // The link was not followed: nothing was created where it points.
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

// Regression: a folder's UTF-8 name was drawn as CP932 ("蜊倩ｪ槭?菴懈･ｭ" for "単語の作業").
// The name's characters are shown as they are where CP932 has them, and escaped where not.
TEST_F(RecordFileTest, TheMessageShowsTheFolderNameAsTheCharactersItHolds) {
  struct Case {
    const char* folder;  // UTF-8
    const char* shown;   // UTF-8 of what the message shows
  };
  for (const Case& c : {Case{"単語の作業", "単語の作業"}, Case{"café", "caf\\u00E9"},
                        Case{"a\x1b[2Jb", "a\\x1B[2Jb"}, Case{"\xff\x82", "\\xFF\\x82"}}) {
    std::filesystem::create_directory(dir / c.folder);
    SimMachine machine;
    Context run{machine, desktop_edition(), dir / c.folder};
    EXPECT_THROW(RecordFile::open(run, "VANTRO1.$$$", kHeaderRecordSize, 'r'), ProgramExit);
    const std::string expected = sjis("指定したディレクトリ にファイル  ") + dir.path().string() +
                                 "/" + sjis(c.shown) + "/VANTRO1.$$$" +
                                 sjis("  が存在しないか、オープン できません");
    EXPECT_EQ(machine.parting_message().rfind(expected, 0), 0U) << c.shown;
  }
}

TEST(ProgressMarks, PrintsOneMarkEachTimeTheStepMovesOn) {
  struct Case {
    int n;
    int steps;
    int marks;
  };
  for (const Case& c : {Case{5000, 38, 37}, Case{38, 38, 37}, Case{9, 38, 8}, Case{1, 38, 0},
                        Case{0, 38, 0}, Case{1000, 1000, 999}}) {
    SimMachine sim;
    Settings settings;
    Console console(sim, settings);
    ProgressMarks marks(console, c.n, c.steps);
    for (int j = 0; j < c.n; ++j) marks.after(j);
    const std::string& arrow = sjis("→");
    int count = 0;
    for (std::size_t at = sim.console_output().find(arrow); at != std::string::npos;
         at = sim.console_output().find(arrow, at + arrow.size())) {
      ++count;
    }
    EXPECT_EQ(count, c.marks) << c.n << " cards, " << c.steps << " steps";
    EXPECT_EQ(sim.console_output().size(), count * arrow.size());
  }
}

}  // namespace
}  // namespace vantro
