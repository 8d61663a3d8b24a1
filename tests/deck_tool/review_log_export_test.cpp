// The answers of a deck's review log as the FSRS optimizer's review log: the rating and the
// kind of each answer, the sessions that are none of the deck's, and the optimizer's own
// binding reading the file.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "deck_tool/log/answer_grades.h"
#include "deck_tool/log/deck_log.h"
#include "platform/civil_date.h"
#include "platform/file_system.h"
#include "tests/deck_tool/deck_support.h"
#include "tests/deck_tool/review_log_fixture.h"

namespace vantro::deck::test {
namespace {

LoggedAnswer drill_answer(int before, int after) {
  LoggedAnswer answer;
  answer.before.level = static_cast<std::uint8_t>(before);
  answer.after.level = static_cast<std::uint8_t>(after);
  answer.result = "forward";
  return answer;
}

LoggedAnswer game_answer(std::string result, int before, int after) {
  LoggedAnswer answer = drill_answer(before, after);
  answer.game = true;
  answer.result = std::move(result);
  return answer;
}

TEST(ReviewLogExport, EachAnswerIsRatedByItsResultOrItsLevel) {
  const struct {
    LoggedAnswer answer;
    Rating rating;
  } cases[] = {
      {drill_answer(4, 1), Rating::again},  // set to 1
      {drill_answer(1, 1), Rating::again},  // kept at 1: not yet learnt
      {drill_answer(5, 3), Rating::hard},   // lowered
      {drill_answer(3, 3), Rating::good},   // kept, or the timer moved on
      {drill_answer(3, 6), Rating::easy},   // raised
      {drill_answer(1, 2), Rating::easy},
      // The games: only the result counts, whatever the diagnosis did to the level.
      {game_answer("right", 1, 1), Rating::good},
      {game_answer("right", 2, 6), Rating::good},
      {game_answer("wrong", 3, 3), Rating::again},
      {game_answer("timeout", 6, 5), Rating::again},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(answer_rating(c.answer), c.rating)
        << c.answer.result << " " << int{c.answer.before.level} << " to "
        << int{c.answer.after.level};
  }
}

TEST(ReviewLogExport, LogTimesAreReadWithTheirOffsets) {
  const std::optional<LogTime> japan = parse_log_time("2026-12-01T10:00:00+09:00", 4);
  ASSERT_TRUE(japan);
  EXPECT_EQ(japan->utc, 1796086800);
  EXPECT_EQ(japan->local_day, day_number({2026, 12, 1}));
  const std::optional<LogTime> west = parse_log_time("2026-12-01T03:59:59-05:30", 4);
  ASSERT_TRUE(west);
  EXPECT_EQ(west->utc,
            day_number({2026, 12, 1}) * 86400 + 3 * 3600 + 59 * 60 + 59 + 5 * 3600 + 30 * 60);
  EXPECT_EQ(west->local_day, day_number({2026, 11, 30}));  // before the day's rollover hour
  for (const char* bad :
       {"", "2026-12-01 10:00:00+09:00", "2026-12-01T10:00:00Z", "2026-13-01T10:00:00+09:00",
        "2026-12-01T10:00:00+09:0x", "2026-12-01T10:00:00+09:00 "}) {
    EXPECT_FALSE(parse_log_time(bad, 4)) << bad;
  }
}

constexpr std::string_view kSmallExport =
    "card_id,review_time,review_rating,review_state,review_duration\n"
    "1,1796086800000,4,1,5000\n"
    "2,1796086860000,1,1,9000\n"
    "3,1796086920000,1,1,7000\n"
    "4,1796086980000,3,2,3000\n"
    "1,1796087100000,3,1,2000\n"
    "2,1796173200000,4,2,4000\n"
    "3,1796173260000,3,2,6000\n"
    "1,1796259600000,4,2,1000\n"
    "4,1796432400000,2,2,2000\n"
    "1,1796864400000,1,2,8000\n"
    "1,1796864520000,1,3,0\n"
    "4,1797037200000,4,2,4000\n";

struct DeckFiles {
  TempDir dir;
  PosixFileSystem files;
  std::string deck = (dir / "VANTRO1.HST").string();
  std::string log = (dir / "VANTRO1.HST.log").string();
};

TEST(ReviewLogExport, TheDecksAnswersEachOnceOldestFirst) {
  DeckFiles d;
  write_file(d.deck, small_deck());
  // The drill's append tried again after a failure wrote the first answer twice; a drill writing
  // now has its last line half written.
  std::string bytes = small_log();
  const std::size_t first_answer = bytes.find("answer\t");
  bytes += bytes.substr(first_answer, bytes.find('\n', first_answer) + 1 - first_answer);
  bytes += "answer\ts4\t2\t2026-12-";
  write_file(d.log, bytes);
  const Outcome out = run_tool(d.files, {"export", d.deck, "--format", "review-log"});
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, kSmallExport);
  EXPECT_EQ(out.err, "");

  const std::string csv = (d.dir / "answers.csv").string();
  const Outcome to_file =
      run_tool(d.files, {"export", d.deck, "--format", "review-log", "-o", csv});
  EXPECT_EQ(to_file.status, 0) << to_file.err;
  EXPECT_EQ(to_file.out, csv + ": 12 answers\n");
  EXPECT_EQ(read_file(csv), kSmallExport);
}

TEST(ReviewLogExport, WithoutAUsableLogNothingIsWritten) {
  DeckFiles d;
  write_file(d.deck, small_deck());
  const std::string csv = (d.dir / "answers.csv").string();
  const Outcome none = run_tool(d.files, {"export", d.deck, "--format", "review-log", "-o", csv});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "vantro-deck: " + d.deck +
                          ": no review log beside the deck, so no answers to export\n");
  EXPECT_FALSE(std::filesystem::exists(csv));

  write_file(d.log, "some notes of mine\n");
  const Outcome other = run_tool(d.files, {"export", d.deck, "--format", "review-log", "-o", csv});
  EXPECT_EQ(other.status, 1);
  EXPECT_NE(other.err.find("the file in its review log's place is none"), std::string::npos)
      << other.err;
  EXPECT_FALSE(std::filesystem::exists(csv));

  std::filesystem::remove(d.log);
  std::filesystem::create_directory(d.log);
  const Outcome folder = run_tool(d.files, {"export", d.deck, "--format", "review-log"});
  EXPECT_EQ(folder.status, 1);
  EXPECT_NE(folder.err.find("its review log cannot be read"), std::string::npos) << folder.err;

  const Outcome mixed =
      run_tool(d.files, {"export", d.deck, "--format", "review-log", "--for", "anki"});
  EXPECT_EQ(mixed.status, 2);
}

// The optimizer's binding, installed by scripts/install-deps.sh into the build's folder.
std::filesystem::path fsrs_modules() {
  return std::filesystem::path(VANTRO_SOURCE_DIR) / "build/node/node_modules";
}

std::optional<std::string> run_fsrs_binding(const std::string& mode, const std::string& csv) {
  const std::string command = "node '" + std::string(VANTRO_SOURCE_DIR) +
                              "/tests/deck_tool/fsrs_binding.mjs' '" + fsrs_modules().string() +
                              "' " + mode + " '" + csv + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string out;
  char buffer[4096];
  while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
    out.append(buffer, got);
  if (::pclose(pipe) != 0) {
    ADD_FAILURE() << out;
    return std::nullopt;
  }
  return out;
}

#define SKIP_WITHOUT_FSRS_BINDING()                                                          \
  if (std::system("node --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no node here";    \
  if (!std::filesystem::exists(fsrs_modules() / "@open-spaced-repetition/binding")) {        \
    GTEST_SKIP() << "no FSRS binding in " << fsrs_modules() << " (scripts/install-deps.sh)"; \
  }

TEST(ReviewLogExport, TheFsrsBindingMakesTheItemsItsRulesGive) {
  SKIP_WITHOUT_FSRS_BINDING();
  DeckFiles d;
  write_file(d.deck, small_deck());
  write_file(d.log, small_log());
  const std::string csv = (d.dir / "answers.csv").string();
  ASSERT_EQ(run_tool(d.files, {"export", d.deck, "--format", "review-log", "-o", csv}).status, 0);
  // An item for each answer after a card's first, from its last learning on, that comes on a
  // later day than the card's answer before: apple 2 (the third and the fourth answer, not the
  // second, on its first day, nor the fifth, its relearning on the fourth's day), book 1, cat 1
  // (the challenge's answer), dog none (studied before the log, so never learnt in it). Times in
  // seconds would put every answer on one day, and make none.
  EXPECT_EQ(run_fsrs_binding("count", csv), "4\n");
}

// A year of study of 120 cards, each answered on the days its level sets, forgotten the more
// often the longer it went unseen.
std::string year_of_study(std::string_view deck_bytes) {
  LogFixture log(deck_bytes);
  std::mt19937 random(33);
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  constexpr int kGaps[] = {0, 1, 2, 4, 8, 16, 32};
  for (std::uint32_t card = 1; card <= 120; ++card) {
    int level = 1;
    std::uint32_t stamp = 8000;
    int day = static_cast<int>(card % 30);
    for (int answer = 0; answer < 14 && day < 360; ++answer) {
      const int gap = answer == 0 ? 0 : kGaps[level];
      day += gap;
      const bool recalled = chance(random) < (gap == 0 ? 0.7 : 0.95 - 0.02 * gap);
      const int after = recalled ? std::min(level + 1, 6) : 1;
      const CivilDate date = civil_date(day_number({2026, 1, 1}) + day);
      char time[32];
      std::snprintf(time, sizeof time, "%04d-%02d-%02dT%02d:%02d:00+09:00", date.year, date.month,
                    date.day, 9 + static_cast<int>(card % 10), static_cast<int>(answer % 60));
      log.answer({card, time, "drill-J", "forward", level, after, stamp, 3 + answer % 5});
      level = after;
      stamp = 8000 + 24 * static_cast<std::uint32_t>(day + 1);
      if (gap == 0 && recalled) day += 1;
    }
  }
  log.end(LogKind::saved);
  return log.bytes;
}

TEST(ReviewLogExport, TheFsrsBindingFitsParametersOfItsOwnToAYearOfAnswers) {
  SKIP_WITHOUT_FSRS_BINDING();
  DeckFiles d;
  std::string deck;
  for (int i = 1; i <= 120; ++i) deck += card_line(kNewCard, "", "語", "word" + std::to_string(i));
  write_file(d.deck, deck);
  write_file(d.log, year_of_study(deck));
  const std::string csv = (d.dir / "answers.csv").string();
  ASSERT_EQ(run_tool(d.files, {"export", d.deck, "--format", "review-log", "-o", csv}).status, 0);
  const std::optional<std::string> fit = run_fsrs_binding("fit", csv);
  ASSERT_TRUE(fit);
  // {"items":N,"fitted":[...],"defaults":[...]}
  const std::size_t fitted = fit->find("\"fitted\":");
  const std::size_t defaults = fit->find(",\"defaults\":");
  ASSERT_NE(fitted, std::string::npos) << *fit;
  ASSERT_NE(defaults, std::string::npos) << *fit;
  const std::string fitted_list = fit->substr(fitted + 9, defaults - fitted - 9);
  const std::string default_list = fit->substr(defaults + 12, fit->rfind('}') - defaults - 12);
  EXPECT_NE(fitted_list, default_list) << *fit;
  EXPECT_EQ(default_list.front(), '[') << *fit;
  EXPECT_EQ(fit->find("\"items\":0,"), std::string::npos) << *fit;
}

}  // namespace
}  // namespace vantro::deck::test
