#include "deck_tool/model/review_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "records/date_stamp.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck {
namespace {

using test::ScopedTimeZone;

TEST(ReviewTime, IsWrittenInLocalTimeWithItsOffset) {
  // Stamp 315000: 2025-12-08 00:00 UTC.
  struct Case {
    const char* zone;
    std::string text;
  };
  for (const Case& c :
       {Case{"JST-9", "2025-12-08T09:00+09:00"}, Case{"UTC0", "2025-12-08T00:00+00:00"},
        Case{"IST-5:30", "2025-12-08T05:30+05:30"},
        Case{"EST5EDT,M3.2.0,M11.1.0", "2025-12-07T19:00-05:00"}}) {
    ScopedTimeZone zone(c.zone);
    EXPECT_EQ(format_review_time(315000), c.text) << c.zone;
  }
  // A card never reviewed holds the earliest stamp, and shows no time.
  EXPECT_EQ(format_review_time(kEarliestDateStamp), "");
}

TEST(ReviewTime, EveryHourReadsBackAsItselfInAnyZone) {
  for (const char* zone : {"JST-9", "EST5EDT,M3.2.0,M11.1.0", "IST-5:30", "UTC0"}) {
    ScopedTimeZone scoped(zone);
    // Across a year of hours, both summer-time changes included, and far stamps.
    for (std::uint32_t stamp = 306816; stamp < 306816 + 24 * 366; ++stamp) {
      ASSERT_EQ(parse_review_time(format_review_time(stamp)), stamp) << zone << " " << stamp;
    }
    for (std::uint32_t stamp : {8001U, 100000U, 2000000U, 70000000U}) {
      EXPECT_EQ(parse_review_time(format_review_time(stamp)), stamp) << zone << " " << stamp;
    }
  }
}

TEST(ReviewTime, ReadsTheFormsASpreadsheetLeaves) {
  ScopedTimeZone zone("JST-9");
  struct Case {
    const char* text;
    std::optional<std::uint32_t> stamp;
  };
  const std::vector<Case> cases = {
      {"2025-12-08T09:00+09:00", 315000},
      {"2025-12-08T00:00Z", 315000},
      {"2025-12-08T00:00:59+0000", 315000},
      {"2025-12-08 09:00", 315000},  // local time
      {"2025/12/08 09:30:15", 315000},
      {"2025/12/8 9:00", 315000},
      {"2025-1-2", 306831},
      {"2025-12-08", 314991},  // local midnight
      {"  2025-12-08T09:00+09:00  ", 315000},
      {"", kEarliestDateStamp},
      {"1989-06-01", kEarliestDateStamp},  // before the earliest a deck keeps
      {"2025-02-29", std::nullopt},
      {"2025-13-01", std::nullopt},
      {"2025-12-08T24:00", std::nullopt},
      {"2025-12-08T09", std::nullopt},
      {"2025-12/08", std::nullopt},
      {"08.12.2025", std::nullopt},
      {"yesterday", std::nullopt},
      {"2025-12-08T09:00+09:00x", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_review_time(c.text), c.stamp) << c.text;
}

TEST(ReviewTime, CivilDatesCountDaysBothWays) {
  EXPECT_EQ(day_number({1970, 1, 1}), 0);
  EXPECT_EQ(day_number({2000, 3, 1}), 11017);
  EXPECT_EQ(civil_date(-1), (CivilDate{1969, 12, 31}));
  for (std::int64_t day = -800000; day < 800000; day += 997) {
    ASSERT_EQ(day_number(civil_date(day)), day);
  }
}

}  // namespace
}  // namespace vantro::deck
