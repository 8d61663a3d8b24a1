// The demo deck shipped in data/demo loads whole and comes back from a save byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cards/history_save.h"
#include "console/text.h"
#include "tests/menus/menu_scene.h"

namespace vantro::test {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(VANTRO_SOURCE_DIR) / "data" / "demo";

TEST(DemoDeck, LoadsEveryLineAndSavesBackUnchanged) {
  const std::string deck = read_file(kDemo / "VANTRO.HST");
  ASSERT_FALSE(deck.empty());
  MenuScene scene(desktop_edition(), 0, deck);
  Context& ctx = scene.ctx();

  int lines = 0;
  for (std::size_t at = deck.find("\r\n"); at != std::string::npos; at = deck.find("\r\n", at + 2))
    ++lines;
  EXPECT_GE(lines, 300);
  EXPECT_EQ(ctx.settings.card_count, lines);
  for (const int count : ctx.level_counts) EXPECT_GT(count, 0);
  EXPECT_NE(deck.find("M[1]"), std::string::npos);

  // Clipping, defaults or a dropped line would all change the file.
  ASSERT_EQ(save_history(ctx, ctx.settings.card_count), SaveOutcome::saved);
  EXPECT_EQ(read_file(scene.dir() / "VANTRO.HST"), deck);
}

TEST(DemoDeck, TitleListNamesItOnTheFirstLine) {
  const std::string titles = read_file(kDemo / "VANTRO.LST");
  ASSERT_GE(titles.size(), 2U);
  EXPECT_EQ(titles.substr(titles.size() - 2), "\r\n");
  EXPECT_EQ(titles.find("\r\n"), titles.size() - 2);
  EXPECT_EQ(titles.find(sjis("基本英単語")), 0U);
}

}  // namespace
}  // namespace vantro::test
