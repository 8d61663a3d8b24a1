// The stats of a fixed deck on a fixed clock, as text (plain and coloured) and as SVG, compared
// with the stored pictures. VANTRO_UPDATE_EXPECTED=1 writes them anew after a deliberate change.

#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <string>

#include "card_format/history_rules.h"
#include "deck_tool/deck_stats.h"
#include "deck_tool/stats_svg.h"
#include "deck_tool/stats_text.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck {
namespace {

using test::ScopedTimeZone;

const std::filesystem::path kData =
    std::filesystem::path(VANTRO_SOURCE_DIR) / "tests/deck_tool/data";

void expect_as_stored(const std::string& actual, const std::string& name) {
  const std::filesystem::path path = kData / name;
  if (const char* update = std::getenv("VANTRO_UPDATE_EXPECTED"); update && *update == '1') {
    test::write_file(path, actual);
  }
  EXPECT_EQ(actual, test::read_file(path)) << name << " differs; the output was:\n" << actual;
}

HistoryReading fixture() {
  return read_history(test::read_file(kData / "stats.hst"), HistoryScan::until_refused);
}

TEST(Stats, AFixedDeckOnAFixedClockLooksAsStored) {
  ScopedTimeZone zone("JST-9");
  const HistoryReading deck = fixture();
  ASSERT_EQ(deck.headers.size(), 15U);
  const DeckStats stats = deck_stats(deck, test::kNow);
  expect_as_stored(stats_text(stats, deck, "stats.hst", false), "stats.txt");
  expect_as_stored(stats_text(stats, deck, "stats.hst", true), "stats_colour.txt");
  expect_as_stored(stats_svg(stats, deck, "stats.hst"), "stats.svg");
}

TEST(Stats, CountsEachCardOnTheLocalDayOfItsLastReview) {
  const HistoryReading deck = fixture();
  for (const char* zone : {"JST-9", "UTC0"}) {
    ScopedTimeZone scoped(zone);
    const DeckStats stats = deck_stats(deck, test::kNow);
    EXPECT_EQ(stats.levels, (std::array<int, 6>{4, 3, 1, 2, 2, 3})) << zone;
    EXPECT_EQ(stats.marked, 5) << zone;
    EXPECT_EQ(stats.never_reviewed, 2) << zone;
    // In Japan the year's twelve reviews all fall in the calendar; in UTC the first, at 01:00
    // on the calendar's first day in Japan, falls on the day before it.
    const int counted = std::accumulate(stats.per_day.begin(), stats.per_day.end(), 0);
    EXPECT_EQ(counted, std::string(zone) == "JST-9" ? 12 : 11) << zone;
    EXPECT_EQ(stats.today, (CivilDate{2026, 12, 20})) << zone;
    EXPECT_FALSE(stats.calendar_before_today);
    // Never reviewed first, then the oldest review.
    EXPECT_EQ(stats.longest_unseen.at(0), 11U);
    EXPECT_EQ(stats.longest_unseen.at(1), 12U);
    EXPECT_EQ(stats.longest_unseen.at(2), 13U);
  }
}

TEST(Stats, ADeckUnseenForAYearShowsTheYearUpToItsLatestReview) {
  ScopedTimeZone zone("JST-9");
  // The demo deck's reviews end in December 2025, a year before the clock.
  const HistoryReading deck = read_history(test::demo_deck(), HistoryScan::until_refused);
  const DeckStats stats = deck_stats(deck, test::kNow + 365 * 86400);
  EXPECT_TRUE(stats.calendar_before_today);
  EXPECT_EQ(std::accumulate(stats.per_day.begin(), stats.per_day.end(), 0),
            static_cast<int>(deck.headers.size()));
  EXPECT_NE(stats_text(stats, deck, "VANTRO.HST", false)
                .find("(no card was reviewed in the last year: this is the year up to the latest "
                      "review)"),
            std::string::npos);
}

TEST(Stats, ColourOnlyWhereTheTerminalShowsIt) {
  struct Case {
    ColourChoice choice;
    bool terminal;
    const char* term;
    const char* colorterm;
    const char* no_color;
    bool colour;
  };
  const Case cases[] = {
      {ColourChoice::automatic, true, "xterm-256color", nullptr, nullptr, true},
      {ColourChoice::automatic, true, "tmux-256color", nullptr, nullptr, true},
      {ColourChoice::automatic, true, "xterm", "truecolor", nullptr, true},
      {ColourChoice::automatic, true, "xterm", nullptr, nullptr, false},
      {ColourChoice::automatic, true, "linux", nullptr, nullptr, false},
      {ColourChoice::automatic, true, "dumb", "truecolor", nullptr, false},
      {ColourChoice::automatic, true, nullptr, nullptr, nullptr, false},
      {ColourChoice::automatic, false, "xterm-256color", nullptr, nullptr, false},
      {ColourChoice::automatic, true, "xterm-256color", nullptr, "1", false},
      {ColourChoice::automatic, true, "xterm-256color", nullptr, "", true},
      {ColourChoice::always, false, nullptr, nullptr, "1", true},
      {ColourChoice::never, true, "xterm-256color", "truecolor", nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(use_colour(c.choice, c.terminal, c.term, c.colorterm, c.no_color), c.colour)
        << (c.term ? c.term : "(no TERM)") << " " << c.terminal;
  }
}

}  // namespace
}  // namespace vantro::deck
