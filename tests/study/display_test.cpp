// The pieces of the drill's screen that other screens share: centring, the status line, the
// history stamp line, and the interval rules as values.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "records/records.h"
#include "study/centring_indent.h"
#include "study/interval_rules.h"
#include "study/status_line.h"
#include "tests/study/drill_scene.h"

namespace vantro::test {
namespace {

TEST(CentringIndent, PrintsHalfOfWhatIsLeftOfSeventyEightColumns) {
  struct Case {
    int width;
    int blanks;
  };
  const Case cases[] = {{0, 39}, {8, 35}, {9, 34}, {75, 1},  {76, 1}, {77, 0},
                        {78, 0}, {79, 0}, {80, 0}, {200, 0}, {-2, 40}};
  for (const Case& c : cases) {
    DrillScene scene;
    centring_indent(scene.ctx.console, c.width);
    EXPECT_EQ(scene.sim.console_output(), std::string(static_cast<std::size_t>(c.blanks), ' '))
        << "width " << c.width;
  }
}

TEST(HistoryStampLine, ShowsTheLocalHourWithTwelveAsMorningAndMidnightAsZero) {
  struct Case {
    std::uint32_t stamp;
    const char* line;
  };
  // The sim's local time is Japan's: stamp 0 is 1990-01-01 09:00 there.
  const Case cases[] = {
      {0, " [履歴'90年 1月 1日AM 9時]"},
      {3, " [履歴'90年 1月 1日AM12時]"},
      {4, " [履歴'90年 1月 1日PM 1時]"},
      {14, " [履歴'90年 1月 1日PM11時]"},
      {15, " [履歴'90年 1月 2日AM 0時]"},
      {87639, " [履歴' 0年 1月 1日AM 0時]"},  // 2000: the year counts from the century
      {kStartStamp, " [履歴'26年12月20日AM 9時]"},
      {65536, " [履歴'97年 6月24日AM 1時]"},  // past the 16-bit range of old stamps
  };
  for (const Case& c : cases) {
    DrillScene scene;
    print_history_stamp_line(scene.ctx, c.stamp);
    EXPECT_EQ(scene.sim.console_output(), sjis(std::string(c.line) + "\n")) << c.stamp;
  }
}

TEST(StatusLine, ShowsPositionLastPositionNumberReviewsAndLevelInFixedColumns) {
  DrillScene scene;
  print_status_line(scene.ctx, 12, 4999, HeaderRecord{4321, kStartStamp, 65535, 6, kMarked});
  EXPECT_EQ(scene.row(1),
            " [No   12 / 4999] [INDEX 4321] [TIMES65535] [LEVEL 6] [履歴'26年12月20日AM 9時]");
  EXPECT_EQ(scene.sim.screen().grid().cursor_row, 2);
}

TEST(IntervalRule, SpeedsUpSlowsDownAndStopsWithinOneToNineSeconds) {
  struct Case {
    int key;
    std::int32_t interval;
    std::optional<IntervalChange> change;
  };
  const IntervalSound chime = IntervalSound::chime;
  const IntervalSound fanfare = IntervalSound::fanfare;
  const Case cases[] = {
      {'-', 0, IntervalChange{1, chime}},
      {'-', 1, IntervalChange{2, chime}},
      {'-', 8, IntervalChange{9, chime}},
      {'-', 9, std::nullopt},
      {'+', 0, IntervalChange{2, chime}},
      {'+', 1, std::nullopt},
      {'+', 2, IntervalChange{1, chime}},
      {'+', 9, IntervalChange{8, chime}},
      {'*', 0, std::nullopt},
      {'*', 1, IntervalChange{0, fanfare}},
      {'*', 9, IntervalChange{0, fanfare}},
      {'/', 5, std::nullopt},
      {'=', 5, std::nullopt},
      {key::extended + 78, 5, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(interval_rule(c.key, c.interval), c.change) << c.key << " at " << c.interval;
  }
}

}  // namespace
}  // namespace vantro::test
