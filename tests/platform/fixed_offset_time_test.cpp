#include "platform/fixed_offset_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

namespace vantro {
namespace {

// The calendar's own reckoning must give what the C library's does for UTC moved by the
// offset: across days, month and year ends, leap days and centuries, before 1970 and far on.
TEST(FixedOffsetTime, EqualsTheCLibraryAtEveryKindOfBoundary) {
  const std::int64_t offsets[] = {9 * 3600, 0, -(5 * 3600 + 30 * 60), 14 * 3600};
  const std::int64_t instants[] = {0,
                                   -1,
                                   86399,
                                   86400,
                                   951782399 /* 2000-02-28 23:59:59 */,
                                   951868800,
                                   4107542399,
                                   4107542400,
                                   -2208988800 /* 1900-01-01 */,
                                   1767225599,
                                   1798761600,
                                   253402300799 /* 9999-12-31 23:59:59 */,
                                   1700000000};
  for (const std::int64_t offset : offsets) {
    for (const std::int64_t instant : instants) {
      for (const std::int64_t nudge : {-3600, -1, 0, 1, 3600}) {
        const std::int64_t seconds = instant + nudge;
        const std::time_t moved = static_cast<std::time_t>(seconds + offset);
        std::tm expected{};
        ASSERT_NE(::gmtime_r(&moved, &expected), nullptr);
        const LocalTime t = time_at_offset(seconds, offset);
        const auto at = testing::Message() << seconds << " at " << offset;
        EXPECT_EQ(t.year, expected.tm_year + 1900) << at;
        EXPECT_EQ(t.month, expected.tm_mon + 1) << at;
        EXPECT_EQ(t.day, expected.tm_mday) << at;
        EXPECT_EQ(t.hour, expected.tm_hour) << at;
        EXPECT_EQ(t.minute, expected.tm_min) << at;
        EXPECT_EQ(t.second, expected.tm_sec) << at;
      }
    }
  }
}

// The host machine takes Japan time, its default zone, from here: it must be what the C library
// makes of the zone it sets, "JST-9", at any instant.
TEST(FixedOffsetTime, IsJapanTimeAsTheCLibraryKeepsIt) {
  const char* before = std::getenv("TZ");
  const std::string saved = before != nullptr ? before : "";
  ::setenv("TZ", "JST-9", 1);
  ::tzset();
  for (const std::int64_t seconds :
       {std::int64_t{0}, std::int64_t{-1}, std::int64_t{-700000000}, std::int64_t{1700000000},
        std::int64_t{1711846800}, std::int64_t{1730595600}, std::int64_t{4102444799}}) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm expected{};
    ASSERT_NE(::localtime_r(&time, &expected), nullptr);
    const LocalTime t = time_at_offset(seconds, 9 * 3600);
    EXPECT_EQ(t.year, expected.tm_year + 1900) << seconds;
    EXPECT_EQ(t.month, expected.tm_mon + 1) << seconds;
    EXPECT_EQ(t.day, expected.tm_mday) << seconds;
    EXPECT_EQ(t.hour, expected.tm_hour) << seconds;
    EXPECT_EQ(t.minute, expected.tm_min) << seconds;
    EXPECT_EQ(t.second, expected.tm_sec) << seconds;
  }
  if (before != nullptr) {
    ::setenv("TZ", saved.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

}  // namespace
}  // namespace vantro
