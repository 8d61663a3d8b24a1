// The stats of a fixed deck on a fixed clock, as text (plain and coloured) and as SVG, compared
// with the stored pictures. VANTRO_UPDATE_EXPECTED=1 writes them anew after a deliberate change.

#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <sstream>
#include <string>

#include "card_format/history_rules.h"
#include "deck_tool/stats/deck_stats.h"
#include "deck_tool/stats/stats_svg.h"
#include "deck_tool/stats/stats_text.h"
#include "platform/text_width.h"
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
    EXPECT_EQ(stats.reviews, (std::array<int, kReviewGroupCount>{2, 0, 2, 6, 3, 2, 0, 0})) << zone;
    // 364 days before today is not yet a year; in UTC that card's day is one earlier.
    EXPECT_EQ(stats.unseen, (std::array<int, 3>{10, 6, std::string(zone) == "JST-9" ? 1 : 2}))
        << zone;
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
                .find("(no review in the last year: the calendar shows the year to the last "
                      "review)"),
            std::string::npos);
}

// Long English, long Japanese and a review of 1990 in the lists: the text stays within 80
// columns with the Japanese in one column, and no text of the picture runs into the next.
TEST(Stats, LongTextsAndOldReviewsStayOnTheScreenAndInLine) {
  ScopedTimeZone zone("JST-9");
  const std::string lines =
      test::card_line("M[1]T[  2]L[4]D[ 8100]", "", "心から", "from the bottom of one's heart") +
      test::card_line("M[1]T[  9]L[2]D[300000]", "（名）", "日本語の長い説明がここに入りますね",
                      std::string(50, 'w')) +
      test::card_line("M[1]T[  3]L[6]D[320000]", "", "語", "word");
  const HistoryReading deck = read_history(lines, HistoryScan::every_line);
  const DeckStats stats = deck_stats(deck, test::kNow);
  const std::string text = stats_text(stats, deck, "LONG.HST", false);
  std::istringstream read(text);
  std::vector<int> japanese_columns;
  for (std::string line; std::getline(read, line);) {
    EXPECT_LE(display_width(line), 80) << line;
    // In the lists, the Japanese is the first text that is not ASCII.
    const std::size_t japanese = line.find_first_of("\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEF");
    if (line.starts_with("  ") && japanese != std::string::npos) {
      japanese_columns.push_back(display_width(line.substr(0, japanese)));
    }
  }
  ASSERT_EQ(japanese_columns.size(), 6U) << text;
  EXPECT_EQ(std::count(japanese_columns.begin(), japanese_columns.begin() + 3, japanese_columns[0]),
            3);
  EXPECT_EQ(std::count(japanese_columns.begin() + 3, japanese_columns.end(), japanese_columns[3]),
            3);
  EXPECT_NE(text.find("13165 days ago)  level 4  from the bottom of one's"), std::string::npos)
      << text;

  // In the picture, a text in bold (the English) and the Japanese after it on its line: the
  // room between them holds the English in any common sans-serif font (about 0.6 em a letter).
  const std::string svg = stats_svg(stats, deck, "LONG.HST");
  int rows = 0;
  for (std::size_t at = svg.find("font-weight=\"bold\">"); at != std::string::npos;
       at = svg.find("font-weight=\"bold\">", at + 1)) {
    const std::size_t start = svg.rfind("<text x=\"", at);
    const int english_x = std::stoi(svg.substr(start + 9));
    const std::string english = svg.substr(at + 20, svg.find("</text>", at) - at - 20);
    const std::size_t next = svg.find("<text x=\"", at);
    // Headings are bold too, in a larger size.
    if (svg.substr(start, at - start).find("font-size") != std::string::npos) continue;
    if (next == std::string::npos) continue;
    const int japanese_x = std::stoi(svg.substr(next + 9));
    if (japanese_x <= english_x) continue;  // a heading, the next line's
    EXPECT_GE(japanese_x - english_x,
              static_cast<int>(0.6 * 13 * static_cast<double>(english.size())))
        << english;
    ++rows;
  }
  EXPECT_GE(rows, 6);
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
