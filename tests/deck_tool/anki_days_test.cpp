// The days of an exported package as Anki counts them: each card falls due on the local date of
// its last review plus its interval, whatever the hour of the review, the season and the zone;
// and the import reads a review day back from a due day as the export and Anki write them.
//
// Anki's reckoning of the day is written out here from what its scheduler does, so that the
// package is judged by the program that will read it rather than by our own arithmetic.

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "card_format/history_rules.h"
#include "deck_tool/anki/collection.h"
#include "deck_tool/anki/package_export.h"
#include "deck_tool/anki/package_file.h"
#include "deck_tool/anki/package_import.h"
#include "deck_tool/anki/schedule.h"
#include "deck_tool/anki/zip.h"
#include "deck_tool/model/review_time.h"
#include "platform/civil_date.h"
#include "records/date_stamp.h"
#include "tests/deck_tool/anki_fixture.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck {
namespace {

using test::kNow;
using test::ScopedTimeZone;

// How many days Anki says have passed since a collection's creation at `now`, for a learner
// whose clock is `now_west` minutes west of UTC. Without a rollover hour Anki counts 24-hour
// steps from crt; without a creation offset, 24-hour steps from the rollover hour of crt's date
// in today's offset; with both, local dates, a day beginning at the rollover hour.
std::int64_t anki_days_elapsed(std::int64_t crt, std::int64_t now,
                               std::optional<std::int64_t> creation_west, std::int64_t now_west,
                               std::optional<std::int64_t> rollover) {
  constexpr std::int64_t kDay = 86400;
  if (!rollover) return (now - crt) / kDay;
  const std::int64_t now_local = now - now_west * 60;
  if (!creation_west) {
    const std::int64_t crt_date = floor_div(crt - now_west * 60, kDay);
    const std::int64_t crt_at_rollover = crt_date * kDay + *rollover * 3600 + now_west * 60;
    return (now - crt_at_rollover) / kDay;
  }
  const std::int64_t now_date = floor_div(now_local, kDay);
  const bool rollover_passed = now_local - now_date * kDay >= *rollover * 3600;
  const std::int64_t crt_date = floor_div(crt - *creation_west * 60, kDay);
  return std::max<std::int64_t>(now_date - crt_date - (rollover_passed ? 0 : 1), 0);
}

std::string collection_of(const std::string& package) {
  return ZipReader::from_memory(package).read("collection.anki2", 1 << 24);
}

std::int64_t west_at(std::int64_t t) {
  const auto time = static_cast<std::time_t>(t);
  std::tm parts{};
  localtime_r(&time, &parts);
  return -parts.tm_gmtoff / 60;
}

// Local time on a date, as the learner's clock shows it.
std::int64_t local_time(const CivilDate& date, int hour, int minute) {
  std::tm parts{};
  parts.tm_year = date.year - 1900;
  parts.tm_mon = date.month - 1;
  parts.tm_mday = date.day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&parts));
}

struct Zone {
  const char* name;
  const char* rule;  // as TZ takes it, so that no zone files are needed
};

constexpr Zone kZones[] = {
    {"Tokyo", "JST-9"},
    {"UTC", "UTC0"},
    {"Berlin", "CET-1CEST,M3.5.0,M10.5.0/3"},
    {"New York", "EST5EDT,M3.2.0,M11.1.0"},
};

// Winter and summer, the days summer time begins and ends in Berlin and New York, and the days
// before them, whose one-day intervals end on a change.
constexpr CivilDate kDates[] = {{2025, 1, 15}, {2025, 3, 8},  {2025, 3, 9},   {2025, 3, 29},
                                {2025, 3, 30}, {2025, 7, 14}, {2025, 10, 25}, {2025, 10, 26},
                                {2025, 11, 1}, {2025, 11, 2}, {2025, 12, 31}, {2026, 6, 30}};

struct Hour {
  int hour;
  int minute;
};
// Before the rollover hour, at it, and late in the evening; 01:30 is twice on the day summer
// time ends in New York.
constexpr Hour kHours[] = {{0, 30}, {1, 30}, {3, 59}, {4, 0}, {12, 0}, {23, 30}};

struct Review {
  CivilDate date;
  Hour hour;
  int level;
  std::int64_t at() const { return local_time(date, hour.hour, hour.minute); }
};

std::vector<Review> reviews() {
  std::vector<Review> out;
  int level = 0;
  for (const CivilDate& date : kDates) {
    for (const Hour& hour : kHours) out.push_back({date, hour, level++ % 6 + 1});
  }
  return out;
}

std::string deck_of(const std::vector<Review>& cards) {
  static const std::string kJapanese = test::cp932("語");
  std::string deck;
  int n = 0;
  for (const Review& review : cards) {
    char line[96];
    std::snprintf(line, sizeof line, "M[2]T[  3]L[%d]D[%u][][%s][word %d]\r\n", review.level,
                  date_stamp_at(review.at()), kJapanese.c_str(), ++n);
    deck += line;
  }
  return deck;
}

std::string describe(const Zone& zone, const Review& review) {
  char text[96];
  std::snprintf(text, sizeof text, "%s, %s %02d:%02d, level %d", zone.name,
                iso_date(review.date).c_str(), review.hour.hour, review.hour.minute, review.level);
  return text;
}

// Every card of `package` becomes due in Anki at the rollover hour of the date its review plus
// its interval gives, and not a second before.
void expect_due_on_review_date_plus_interval(const Zone& zone, const std::vector<Review>& cards,
                                             const std::string& package) {
  const AnkiCollection collection = read_package_bytes(package).collection;
  ASSERT_EQ(collection.cards.size(), cards.size());
  // A collection that names no rollover hour is given Anki's own.
  const std::int64_t rollover = collection.rollover.value_or(kRolloverHour);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const Review& review = cards[i];
    const AnkiCard& card = collection.cards[i];
    SCOPED_TRACE(describe(zone, review));
    ASSERT_EQ(card.interval, interval_of_level(review.level));
    const CivilDate due_date = civil_date(day_number(review.date) + card.interval);
    const std::int64_t due_at = local_time(due_date, static_cast<int>(rollover), 0);
    const auto elapsed = [&](std::int64_t now) {
      return anki_days_elapsed(collection.created, now, collection.creation_offset, west_at(now),
                               rollover);
    };
    EXPECT_EQ(elapsed(due_at), card.due) << "due on " << iso_date(due_date);
    EXPECT_EQ(elapsed(due_at - 1), card.due - 1) << "due before " << iso_date(due_date);
  }
}

TEST(AnkiDays, EveryCardFallsDueOnItsReviewDatePlusItsIntervalInEveryZoneAndSeason) {
  const std::vector<Review> all = reviews();
  for (const Zone& zone : kZones) {
    ScopedTimeZone scoped(zone.rule);
    // The whole deck, day 0 the day of its earliest review, and each card alone, day 0 its own.
    const std::string deck = deck_of(all);
    expect_due_on_review_date_plus_interval(
        zone, all, export_package(read_history(deck, HistoryScan::every_line), "days", kNow));
    for (const Review& review : all) {
      const std::string one = deck_of({review});
      expect_due_on_review_date_plus_interval(
          zone, {review}, export_package(read_history(one, HistoryScan::every_line), "days", kNow));
    }
  }
}

TEST(AnkiDays, ThePackageKeepsTheDaySettingsOfACollectionMadeToday) {
  ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  // First reviewed at 00:30 on a summer night, exported in winter.
  const Review first{{2025, 7, 14}, {0, 30}, 2};
  const std::string package =
      export_package(read_history(deck_of({first}), HistoryScan::every_line), "days", kNow);
  test::Sql collection(collection_of(package));
  // Day 0 began at 04:00 on the day before, in summer time; the learner is now in winter time.
  EXPECT_EQ(collection.query("SELECT datetime(crt, 'unixepoch'), conf ->> 'rollover', "
                             "conf ->> 'creationOffset', conf ->> 'localOffset', "
                             "conf ->> 'schedVer', conf ->> 'sched2021' FROM col"),
            "2025-07-13 02:00:00|4|-120|-60|2|1\n");
  // And the import reads them back.
  const AnkiCollection read = read_package_bytes(package).collection;
  EXPECT_EQ(read.creation_offset, -120);
  EXPECT_EQ(read.rollover, 4);
}

// The review times of an imported deck, as its lines hold them.
std::vector<std::string> review_times_of(const PackageImport& imported) {
  EXPECT_EQ(imported.errors, std::vector<Problem>{});
  std::vector<std::string> out;
  for (const HeaderRecord& header : read_history(imported.deck, HistoryScan::every_line).headers) {
    out.push_back(format_review_time(header.date_stamp));
  }
  return out;
}

TEST(AnkiDays, AReviewDateReadFromItsDueDayIsTheDateTheExportGaveIt) {
  const std::vector<Review> all = reviews();
  for (const Zone& zone : kZones) {
    ScopedTimeZone scoped(zone.rule);
    SCOPED_TRACE(zone.name);
    // Without its review log, a card's last review is only its due day less its interval: the
    // start of its date.
    test::Sql collection(collection_of(
        export_package(read_history(deck_of(all), HistoryScan::every_line), "days", kNow)));
    collection.script("DELETE FROM revlog");
    const std::vector<std::string> times = review_times_of(import_package(
        read_package_bytes(test::zip_of({{"collection.anki2", collection.bytes()}})), {}));
    ASSERT_EQ(times.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
      EXPECT_EQ(times[i].substr(0, 16), iso_date(all[i].date) + "T00:00") << describe(zone, all[i]);
    }
  }
}

TEST(AnkiDays, AReviewDateIsReadFromTheDaysOfACollectionAsAnkiWritesThem) {
  struct Case {
    const char* name;
    const char* zone;
    int schema;
    std::int64_t crt;
    const char* offset;  // creationOffset as JSON, or nullptr for none
    std::int64_t day;    // due less interval
    const char* review;
  };
  const Case cases[] = {
      {"today's collection, created in winter, a review in summer", "CET-1CEST,M3.5.0,M10.5.0/3",
       18, 1736478000 /* 2025-01-10 04:00 +01:00 */, "-60", 179, "2025-07-08T00:00+02:00"},
      {"a collection of schema 11 that keeps its offset in col.conf", "CET-1CEST,M3.5.0,M10.5.0/3",
       11, 1751335200 /* 2025-07-01 04:00 +02:00 */, "-120", 150, "2025-11-28T00:00+01:00"},
      // Counted in 24-hour steps from a midnight in summer, the day would end at 23:00 on the
      // day before.
      {"an older collection without an offset, created at midnight in summer",
       "CET-1CEST,M3.5.0,M10.5.0/3", 11, 1751320800 /* 2025-07-01 00:00 +02:00 */, nullptr, 150,
       "2025-11-28T00:00+01:00"},
      {"an offset of null, as a collection made on a server has", "JST-9", 11,
       1740769200 /* 2025-03-01 04:00 +09:00 */, "null", 2, "2025-03-03T00:00+09:00"},
      // Its date is the one where it was made, the day before New York's.
      {"a collection made in Auckland, read in New York", "EST5EDT,M3.2.0,M11.1.0", 18,
       1736434800 /* 2025-01-10 04:00 +13:00 */, "-780", 10, "2025-01-20T00:00-05:00"},
      {"an offset of a day or more, which is none", "JST-9", 18,
       1740769200 /* 2025-03-01 04:00 +09:00 */, "100000", 0, "2025-03-01T00:00+09:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTimeZone zone(c.zone);
    test::CollectionRows rows;
    rows.schema = c.schema;
    rows.created = c.crt;
    rows.notetypes = {{1, "Basic", {"English", "Japanese"}}};
    rows.decks = {{1, "Default"}};
    rows.notes = {{1, 1, "", {"dog", "犬"}}};
    rows.cards = {{.id = 1,
                   .note = 1,
                   .deck = 1,
                   .type = 2,
                   .queue = 2,
                   .due = c.day + 21,
                   .interval = 21,
                   .reps = 4}};
    test::Sql collection(test::collection_file(rows));
    if (c.offset != nullptr && c.schema == 11) {
      collection.row("UPDATE col SET conf = json_object('rollover', 4, 'creationOffset', json(?))",
                     {std::string(c.offset)});
    } else if (c.offset != nullptr) {
      collection.row("INSERT INTO config VALUES ('creationOffset', 0, 0, CAST(? AS BLOB))",
                     {std::string(c.offset)});
    }
    const PackageImport imported = import_package(
        read_package_bytes(test::zip_of({{"collection.anki2", collection.bytes()}})), {});
    EXPECT_EQ(review_times_of(imported), std::vector<std::string>{c.review});
  }
}

}  // namespace
}  // namespace vantro::deck
