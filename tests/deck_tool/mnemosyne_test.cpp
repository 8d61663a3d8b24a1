// An independent reader of the package: Debian's Mnemosyne imports the demo deck exported by the
// built tool with its own Anki importer, and every card arrives with its fields, its review
// count, the day of its last review, its mark and the deck's title. And the way back: the
// collection, after Mnemosyne's scheduler graded some of the cards, comes back with their
// progress.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "card_format/history_rules.h"
#include "deck_tool/anki/schedule.h"
#include "deck_tool/model/item_text.h"
#include "deck_tool/model/review_time.h"
#include "records/date_stamp.h"
#include "tests/deck_tool/deck_support.h"
#include "tests/deck_tool/review_log_fixture.h"

namespace vantro::deck {
namespace {

using test::read_file;
using test::ScopedTimeZone;
using test::TempDir;

constexpr const char* kPython = "/usr/bin/python3";

std::string shell_quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::string day_of(std::uint32_t stamp) { return iso_date(local_date(calendar_time_of(stamp))); }

bool mnemosyne_missing() {
  return std::system(
             (std::string(kPython) + " -c 'import mnemosyne.script' 2>/dev/null").c_str()) != 0;
}

std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

// The lines printed after the line "== cards".
std::vector<std::string> printed_cards(const std::string& printed) {
  std::vector<std::string> cards;
  const std::size_t start = printed.find("== cards\n");
  if (start == std::string::npos) return cards;
  std::istringstream lines(printed.substr(start + 9));
  for (std::string line; std::getline(lines, line) && !line.starts_with("== ");) {
    cards.push_back(line);
  }
  return cards;
}

TEST(Mnemosyne, ImportsTheDemoDeckWithEveryCardsProgressAndTheDecksTitle) {
  if (mnemosyne_missing()) {
    GTEST_SKIP() << "Debian's mnemosyne is not installed, so no independent program reads the "
                    "package (scripts/install-deps.sh installs it)";
  }
  ScopedTimeZone zone("JST-9");
  TempDir dir;
  const std::filesystem::path demo = std::filesystem::path(VANTRO_SOURCE_DIR) / "data/demo";
  std::filesystem::copy(demo / "VANTRO.HST", dir / "VANTRO.HST");
  std::filesystem::copy(demo / "VANTRO.LST", dir / "VANTRO.LST");
  std::filesystem::create_directory(dir / "package");
  std::filesystem::create_directory(dir / "mnemosyne");
  const std::filesystem::path package = dir / "package" / "demo.apkg";
  ASSERT_EQ(
      std::system(("TZ=JST-9 '" VANTRO_DECK_BINARY "' export " + shell_quoted(dir / "VANTRO.HST") +
                   " -o " + shell_quoted(package) + " > /dev/null")
                      .c_str()),
      0);
  const std::filesystem::path script =
      std::filesystem::path(VANTRO_SOURCE_DIR) / "tests/deck_tool/mnemosyne_import.py";
  // Mnemosyne keeps its settings in the folder it is given; HOME keeps it off the user's.
  const std::string command =
      "TZ=JST-9 HOME=" + shell_quoted(dir.path()) + " " + kPython + " " + shell_quoted(script) +
      " " + shell_quoted(package) + " " + shell_quoted(dir / "mnemosyne") + " > " +
      shell_quoted(dir / "cards.txt") + " 2> " + shell_quoted(dir / "errors.txt");
  ASSERT_EQ(std::system(command.c_str()), 0) << read_file(dir / "errors.txt");

  const std::string printed = read_file(dir / "cards.txt");
  const std::size_t start = printed.find("== cards\n");
  ASSERT_NE(start, std::string::npos) << printed;
  std::vector<std::string> cards;
  std::istringstream lines(printed.substr(start + 9));
  for (std::string line; std::getline(lines, line) && !line.starts_with("== ");) {
    cards.push_back(line);
  }

  const HistoryReading deck = read_history(test::demo_deck(), HistoryScan::every_line);
  ASSERT_EQ(cards.size(), deck.headers.size());
  const std::string title = "基本英単語 431語（デモ）";
  int marked = 0;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const HeaderRecord& header = deck.headers[i];
    const TextRecord& text = deck.texts[i];
    std::vector<std::string> tags = {"vantro::level-" + std::to_string(header.level), title};
    if (header.marker == kMarked) tags.push_back("marked"), ++marked;
    std::sort(tags.begin(), tags.end());
    std::string joined;
    for (const std::string& tag : tags) joined += (joined.empty() ? "" : ",") + tag;
    const std::string expected = item_to_utf8(item_text(text.item3)) + "\t" +
                                 item_to_utf8(item_text(text.item2)) + "\t" +
                                 item_to_utf8(item_text(text.item1));
    ASSERT_TRUE(cards[i].starts_with(expected + "\t")) << i << ": " << cards[i];
    const std::string tail = "\t" + std::to_string(header.review_count) + "\t" +
                             day_of(header.date_stamp) + "\t" + joined;
    EXPECT_TRUE(cards[i].ends_with(tail)) << i << ": " << cards[i] << "\nwanted " << tail;
  }
  EXPECT_GT(marked, 0);
}

TEST(Mnemosyne, ACollectionThatStudiedTheDemoDeckComesBackWithItsProgress) {
  if (mnemosyne_missing()) {
    GTEST_SKIP() << "Debian's mnemosyne is not installed, so no collection of its own can be "
                    "made (scripts/install-deps.sh installs it)";
  }
  ScopedTimeZone zone("JST-9");
  TempDir dir;
  std::filesystem::create_directory(dir / "package");
  std::filesystem::create_directory(dir / "mnemosyne");
  const std::filesystem::path deck = std::filesystem::path(VANTRO_SOURCE_DIR) / "data/demo";
  const std::filesystem::path package = dir / "package" / "demo.apkg";
  const std::string tool = "TZ=JST-9 '" VANTRO_DECK_BINARY "' ";
  ASSERT_EQ(std::system((tool + "export " + shell_quoted(deck / "VANTRO.HST") + " -o " +
                         shell_quoted(package) + " > /dev/null")
                            .c_str()),
            0);
  // The first 12 cards are graded, card i at kNow + i hours, from 23:00 on in Japan: some on
  // the next local day, some back into acquisition.
  constexpr int kStudied = 12;
  const std::filesystem::path script =
      std::filesystem::path(VANTRO_SOURCE_DIR) / "tests/deck_tool/mnemosyne_study.py";
  const std::string study =
      "TZ=JST-9 HOME=" + shell_quoted(dir.path()) + " " + kPython + " " + shell_quoted(script) +
      " " + shell_quoted(package) + " " + shell_quoted(dir / "mnemosyne") + " " +
      std::to_string(test::kNow) + " " + std::to_string(kStudied) + " > " +
      shell_quoted(dir / "cards.txt") + " 2> " + shell_quoted(dir / "errors.txt");
  ASSERT_EQ(std::system(study.c_str()), 0) << read_file(dir / "errors.txt");
  const std::vector<std::string> stored = printed_cards(read_file(dir / "cards.txt"));

  const std::string back = (dir / "BACK.HST").string();
  const std::string import = tool + "import " + shell_quoted(dir / "mnemosyne" / "default.db") +
                             " -o " + shell_quoted(back) + " > /dev/null 2> " +
                             shell_quoted(dir / "import.txt");
  ASSERT_EQ(std::system(import.c_str()), 0) << read_file(dir / "import.txt");

  const std::string demo = test::demo_deck();
  const HistoryReading before = read_history(demo, HistoryScan::every_line);
  const std::string came_back = read_file(back);
  const HistoryReading after = read_history(came_back, HistoryScan::every_line);
  ASSERT_EQ(stored.size(), before.headers.size());
  ASSERT_EQ(after.headers.size(), before.headers.size());
  int graded = 0;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    // English, graded here, grade, acquisition reps, retention reps, last and next repetition.
    const std::vector<std::string> card = fields_of(stored[i]);
    ASSERT_EQ(card.size(), 7U) << stored[i];
    const HeaderRecord& was = before.headers[i];
    const HeaderRecord& is = after.headers[i];
    EXPECT_EQ(item_text(after.texts[i].item1), item_text(before.texts[i].item1)) << i;
    EXPECT_EQ(item_text(after.texts[i].item2), item_text(before.texts[i].item2)) << i;
    EXPECT_EQ(item_text(after.texts[i].item3), item_text(before.texts[i].item3)) << i;
    EXPECT_EQ(is.marker, was.marker) << i;
    if (card[1] == "0") {
      EXPECT_EQ(is.review_count, was.review_count) << i;
      EXPECT_EQ(is.level, was.level) << i;
      EXPECT_EQ(is.date_stamp, was.date_stamp) << i;
      continue;
    }
    ++graded;
    const std::int64_t grade = std::stoll(card[2]);
    const std::int64_t last = std::stoll(card[5]);
    const std::int64_t next = std::stoll(card[6]);
    EXPECT_EQ(last, test::kNow + static_cast<std::int64_t>(i) * 3600) << i;
    // Mnemosyne keeps the day a card falls due as midnight UTC of that local date; a card
    // graded back into acquisition is due again at once.
    const std::int64_t days = grade >= 2 ? next / kSecondsPerDay - day_number(local_date(last)) : 0;
    EXPECT_EQ(is.level, level_of_interval(days)) << i << ": " << stored[i];
    EXPECT_EQ(is.date_stamp, date_stamp_at(last)) << i;
    const bool reviewed_before = was.date_stamp > kEarliestDateStamp;
    EXPECT_EQ(is.review_count, reviewed_before ? was.review_count + 1 : 1) << i;
  }
  EXPECT_EQ(graded, kStudied);
  // Every card Mnemosyne did not grade is the demo deck's line, byte for byte.
  std::size_t at = 0;
  for (int i = 0; i < kStudied; ++i) at = demo.find("\r\n", at) + 2;
  std::size_t back_at = 0;
  for (int i = 0; i < kStudied; ++i) back_at = came_back.find("\r\n", back_at) + 2;
  EXPECT_EQ(came_back.substr(back_at), demo.substr(at));

  // Its text export comes back with each note in its place, and is not read as a table.
  const std::filesystem::path text = dir / "mnemosyne" / "export.txt";
  const std::string as_text = tool + "import " + shell_quoted(text) + " -o " +
                              shell_quoted(dir / "TEXT.HST") + " --from mnemosyne > /dev/null 2> " +
                              shell_quoted(dir / "text.txt");
  ASSERT_EQ(std::system(as_text.c_str()), 0) << read_file(dir / "text.txt");
  const HistoryReading from_text =
      read_history(read_file(dir / "TEXT.HST"), HistoryScan::every_line);
  ASSERT_EQ(from_text.headers.size(), before.headers.size());
  for (std::size_t i = 0; i < before.headers.size(); ++i) {
    EXPECT_EQ(item_text(from_text.texts[i].item1), item_text(before.texts[i].item1)) << i;
    EXPECT_EQ(item_text(from_text.texts[i].item2), item_text(before.texts[i].item2)) << i;
  }
  const std::string as_table = tool + "import " + shell_quoted(text) + " -o " +
                               shell_quoted(dir / "TABLE.HST") + " > /dev/null 2> " +
                               shell_quoted(dir / "table.txt");
  EXPECT_NE(std::system(as_table.c_str()), 0);
  EXPECT_NE(read_file(dir / "table.txt").find("--from mnemosyne"), std::string::npos)
      << read_file(dir / "table.txt");

  // Its .cards export carries no progress: the database is what to import.
  const std::string cards = tool + "import " + shell_quoted(dir / "mnemosyne" / "export.cards") +
                            " -o " + shell_quoted(dir / "CARDS.HST") + " > /dev/null 2> " +
                            shell_quoted(dir / "cards_error.txt");
  EXPECT_NE(std::system(cards.c_str()), 0);
  EXPECT_NE(read_file(dir / "cards_error.txt").find("default.db"), std::string::npos)
      << read_file(dir / "cards_error.txt");
  EXPECT_FALSE(std::filesystem::exists(dir / "CARDS.HST"));
}

TEST(Mnemosyne, ItsImporterLogsEachAnswerOfTheDecksReviewLog) {
  if (mnemosyne_missing()) {
    GTEST_SKIP() << "Debian's mnemosyne is not installed, so no independent program reads the "
                    "package (scripts/install-deps.sh installs it)";
  }
  ScopedTimeZone zone("JST-9");
  TempDir dir;
  test::write_file(dir / "VANTRO1.HST", test::studied_deck());
  test::write_file(dir / "VANTRO1.HST.log", test::small_log());
  std::filesystem::create_directory(dir / "package");
  std::filesystem::create_directory(dir / "mnemosyne");
  const std::filesystem::path package = dir / "package" / "studied.apkg";
  ASSERT_EQ(
      std::system(("TZ=JST-9 '" VANTRO_DECK_BINARY "' export " + shell_quoted(dir / "VANTRO1.HST") +
                   " -o " + shell_quoted(package) + " > /dev/null 2>&1")
                      .c_str()),
      0);
  const std::filesystem::path script =
      std::filesystem::path(VANTRO_SOURCE_DIR) / "tests/deck_tool/mnemosyne_import.py";
  const std::string command =
      "TZ=JST-9 HOME=" + shell_quoted(dir.path()) + " " + kPython + " " + shell_quoted(script) +
      " " + shell_quoted(package) + " " + shell_quoted(dir / "mnemosyne") + " > " +
      shell_quoted(dir / "cards.txt") + " 2> " + shell_quoted(dir / "errors.txt");
  ASSERT_EQ(std::system(command.c_str()), 0) << read_file(dir / "errors.txt");
  const std::string printed = read_file(dir / "cards.txt");
  EXPECT_EQ(printed_cards(printed).size(), 5U) << printed;
  // The twelve answers of the log, each with the time the card was shown, and egg's last
  // review.
  EXPECT_NE(printed.find("== repetitions 13, thinking 51 s\n"), std::string::npos) << printed;
}

}  // namespace
}  // namespace vantro::deck
