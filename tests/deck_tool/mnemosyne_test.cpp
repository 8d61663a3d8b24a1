// An independent reader of the package: Debian's Mnemosyne imports the demo deck exported by the
// built tool with its own Anki importer, and every card arrives with its fields, its review
// count, the day of its last review, its mark and the deck's title.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "card_format/history_rules.h"
#include "deck_tool/item_text.h"
#include "deck_tool/review_time.h"
#include "records/date_stamp.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck {
namespace {

using test::read_file;
using test::ScopedTimeZone;
using test::TempDir;

constexpr const char* kPython = "/usr/bin/python3";

std::string shell_quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::string day_of(std::uint32_t stamp) { return iso_date(local_date(calendar_time_of(stamp))); }

TEST(Mnemosyne, ImportsTheDemoDeckWithEveryCardsProgressAndTheDecksTitle) {
  if (std::system((std::string(kPython) + " -c 'import mnemosyne.script' 2>/dev/null").c_str()) !=
      0) {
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
  for (std::string line; std::getline(lines, line);) cards.push_back(line);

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

}  // namespace
}  // namespace vantro::deck
