// The statistics of a deck that has a review log: answers a day on the calendar, the share of
// answers that kept or raised the level, the time studied a day and the cards most often
// lowered, in the text and in the picture.

#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"
#include "tests/deck_tool/deck_support.h"
#include "tests/deck_tool/review_log_fixture.h"

namespace vantro::deck::test {
namespace {

// The part of `text` from the line that starts with `from` to the next empty line.
std::string section(const std::string& text, const std::string& from) {
  const std::size_t start = text.find("\n" + from);
  if (start == std::string::npos) return "(no " + from + ")";
  const std::size_t end = text.find("\n\n", start + 1);
  return text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start);
}

TEST(StatsOfTheLog, EveryAnswerCountsAndTheLogTellsWhatTheHistoryCannot) {
  ScopedTimeZone zone("JST-9");
  TempDir dir;
  PosixFileSystem files;
  const std::string deck = (dir / "VANTRO1.HST").string();
  write_file(deck, studied_deck());
  write_file(deck + ".log", small_log());
  const std::string svg = (dir / "stats.svg").string();
  const Outcome out = run_tool(files, {"stats", deck, "--color", "never", "--svg", svg});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.err, "");
  EXPECT_TRUE(out.out.starts_with(
      "VANTRO1.HST: 5 cards, 0 marked, 0 never reviewed, 12 answers in its review log\n"))
      << out.out;
  // Five answers on 2026-12-01, a Tuesday, though only egg's last review is on a day the
  // history file holds; the busiest day shades fully.
  const std::string calendar = section(out.out, "Answers per day, ");
  EXPECT_NE(calendar.find("(the busiest day: 5 answers)"), std::string::npos) << calendar;
  const std::size_t tuesday = calendar.find("\n  Tue  ");
  ASSERT_NE(tuesday, std::string::npos) << calendar;
  EXPECT_EQ(calendar.substr(tuesday + 8 + 49, 4), "#..\n") << calendar;
  // All twelve in the last 30 days; dog 4 to 3 and apple 3 to 1 lowered the level.
  EXPECT_NE(out.out.find("\nAnswers that kept or raised the level, the last 30 days: 83% (10 of "
                         "12)\n"),
            std::string::npos)
      << out.out;
  const std::string time = section(out.out, "Time studied per day");
  EXPECT_NE(time.find("  Mon 12-07     "), std::string::npos) << time;
  EXPECT_NE(time.find("0:08\n"), std::string::npos) << time;  // 12-10: 8 s and a time not known
  EXPECT_NE(time.find("0:04\n"), std::string::npos) << time;  // 12-12
  EXPECT_NE(time.find("\n  Sun 12-20  "), std::string::npos) << time;  // today the last
  EXPECT_TRUE(time.ends_with(" 0:00\n")) << time;
  EXPECT_EQ(section(out.out, "Most often lowered"),
            "Most often lowered\n"
            "  1 time  level 1  apple  りんご\n"
            "  1 time  level 5  dog    犬\n");

  const std::string picture = read_file(svg);
  for (const char* part :
       {"12 answers in its review log", "Answers per day, ", "2026-12-01: 5 answers",
        "the last 30 days: 83% (10 of 12)", "Time studied per day", "Thu 12-10: 0:08",
        "Most often lowered", "1 time, level 5"}) {
    EXPECT_NE(picture.find(part), std::string::npos) << part;
  }
}

TEST(StatsOfTheLog, ALogWithNoAnswersYetShowsNone) {
  ScopedTimeZone zone("JST-9");
  TempDir dir;
  PosixFileSystem files;
  const std::string deck = (dir / "VANTRO1.HST").string();
  write_file(deck, studied_deck());
  write_file(deck + ".log", LogFixture(studied_deck()).bytes);
  const Outcome out = run_tool(files, {"stats", deck, "--color", "never"});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_NE(out.out.find("0 answers in its review log"), std::string::npos) << out.out;
  EXPECT_NE(out.out.find("the last 30 days: none given\n"), std::string::npos) << out.out;
  EXPECT_EQ(section(out.out, "Most often lowered"), "Most often lowered\n  none\n");
  EXPECT_NE(out.out.find("(the busiest day: 0 answers)"), std::string::npos) << out.out;
}

// A drill writes its answers to the log as they are given, and the history file only at its
// save: a deck studied today whose save has not come yet still shows today's answers.
TEST(StatsOfTheLog, AnswersNotYetSavedEndTheCalendarToday) {
  ScopedTimeZone zone("JST-9");
  TempDir dir;
  PosixFileSystem files;
  const std::string deck = (dir / "VANTRO1.HST").string();
  const std::string old = card_line("M[2]T[  3]L[2]D[300000]", "", "りんご", "apple");
  write_file(deck, old);
  LogFixture log(old);
  log.answer({1, "2026-12-20T22:00:00+09:00", "drill-J", "forward", 2, 3, 300000, 6});
  write_file(deck + ".log", log.bytes);
  const Outcome out = run_tool(files, {"stats", deck, "--color", "never"});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_NE(out.out.find("\nAnswers per day, 2025-12-21 to 2026-12-20\n"), std::string::npos)
      << out.out;
  EXPECT_EQ(out.out.find("no review in the last year"), std::string::npos) << out.out;
  EXPECT_NE(out.out.find("(the busiest day: 1 answer)"), std::string::npos) << out.out;
}

}  // namespace
}  // namespace vantro::deck::test
