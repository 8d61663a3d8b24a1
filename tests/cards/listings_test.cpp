#include "cards/listings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cards/listing_lines.h"
#include "cards/ordering.h"
#include "cards/sort_deck.h"
#include "console/text.h"
#include "platform/screen/screen.h"
#include "tests/cards/ordering_test_deck.h"

namespace vantro {
namespace {

using ordering_test::DeckFixture;
using ordering_test::header_of;
using ordering_test::TestCard;

// Local time on the calendar-time scale, so stamp 8000 reads 1990-11-30 08:00.
SimOptions utc() {
  SimOptions options;
  options.utc_offset_seconds = 0;
  return options;
}

// Three cards in an order other than registration order: a marked one, one with a 40-byte
// item 2 (twenty two-byte characters) and a five-digit review count, and an empty one.
const std::vector<TestCard>& small_deck() {
  static const std::vector<TestCard> deck = {
      {header_of(0, 8000, 3, 2, kMarked), sjis("りんご"), sjis("林檎（果物）"), "apple"},
      {header_of(2, 133056, 10000, 6), "ichigo", sjis("あいうえおかきくけこさしすせそたちつてと"),
       "strawberry"},                            // 2005-03-07
      {header_of(1, 324056, 1, 1), "", "", ""},  // 2026-12-20
  };
  return deck;
}

// clang-format off
const std::string kFullListing = sjis(
    "[ 番号][                     項目３                        ][回数][L][学習月日]\r\n"
    "[*   0][ apple                                             ][   3][2][90/11/30]\r\n"
    "[    1][ strawberry                                        ][10000][6][ 5/ 3/ 7]\r\n"
    "[    2][                                                   ][   1][1][26/12/20]\r\n"
    "\r\n"
    "[       項目１                            項目２                        ][番号]\r\n"
    "[りんご                         林檎（果物）                            ][   0]\r\n"
    "[ichigo                         あいうえおかきくけこさしすせそたちつてと][   1]\r\n"
    "[                                                                       ][   2]\r\n");

const std::string kBilingualListing = sjis(
    "[*  ][2][ 林檎（果物）                            ][ apple                                             ][   0]\r\n"
    "[   ][6][ あいうえおかきくけこさしすせそたちつてと][ strawberry                                        ][   1]\r\n"
    "[   ][1][                                         ][                                                   ][   2]\r\n");
// clang-format on

TEST(ExportFullListing, WritesBothSectionsByteForByte) {
  DeckFixture f(utc());
  f.write_deck(small_deck());
  f.new_output();
  export_full_listing(f.ctx, 3);
  EXPECT_EQ(test::read_file(f.dir / "VANTRO.TXT"), kFullListing);
  EXPECT_EQ(f.new_output(),
            sjis("    *-------  全項目の定型書式ファイル[ VANTRO.TXT ]を生成中です。 -------*\n") +
                ordering_test::repeated(sjis("→"), 4));
}

TEST(ExportBilingualListing, WritesOneLinePerCardByteForByte) {
  DeckFixture f(utc());
  f.write_deck(small_deck());
  f.new_output();
  export_bilingual_listing(f.ctx, 3);
  EXPECT_EQ(test::read_file(f.dir / "VANTRO.DOC"), kBilingualListing);
  EXPECT_EQ(f.new_output(),
            sjis("    *------- 対訳型の定型書式ファイル[ VANTRO.DOC ]を生成中です。-------*\n") +
                ordering_test::repeated(sjis("→"), 2));
}

TEST(Listings, LinesKeepTheirWidths) {
  TextRecord text;
  ordering_test::copy_item(text.item1, std::string(30, 'a'));
  ordering_test::copy_item(text.item2, std::string(40, 'b'));
  ordering_test::copy_item(text.item3, std::string(50, 'c'));
  const HeaderRecord header = header_of(0, 8000, 9999, 6, kMarked);
  EXPECT_EQ(full_listing_card_line(4999, header, text, LocalTime{2099, 12, 31}).size(), 79U + 2);
  EXPECT_EQ(full_listing_item_line(4999, text).size(), 79U + 2);
  EXPECT_EQ(bilingual_listing_line(4999, header, text).size(), 110U + 2);
  EXPECT_EQ(full_listing_card_heading().size(), 79U + 2);
  EXPECT_EQ(full_listing_item_heading().size(), 79U + 2);
  // Years past 1999 keep two columns.
  EXPECT_EQ(full_listing_card_line(0, header, text, LocalTime{2000, 1, 2}).substr(69),
            "[ 0/ 1/ 2]\r\n");
}

// The date column is the local date: 1990-11-30 20:00 UTC is already December in Japan.
TEST(ExportFullListing, DatesAreLocalTime) {
  DeckFixture f;  // the sim runs on Japan time
  f.write_deck({{header_of(0, 8012), "", "", "x"}});
  export_full_listing(f.ctx, 1);
  EXPECT_NE(test::read_file(f.dir / "VANTRO.TXT").find("[90/12/ 1]"), std::string::npos);
}

TEST(Listings, FollowTheCurrentDeckOrder) {
  std::vector<TestCard> deck;
  for (std::uint16_t c = 0; c < 5; ++c) {
    deck.push_back({header_of(c, 8000, 1, static_cast<std::uint8_t>(5 - c)), "", "",
                    std::string(1, static_cast<char>('a' + c))});
  }
  DeckFixture f;
  f.write_deck(deck);
  auto items_in_order = [&] {
    export_bilingual_listing(f.ctx, 5);
    const std::string listing = test::read_file(f.dir / "VANTRO.DOC");
    std::string items, positions;
    for (std::size_t at = 0; at < listing.size(); at += 112) {
      items += listing[at + 53];
      positions += listing.substr(at + 105, 4) + ",";
    }
    EXPECT_EQ(positions, "   0,   1,   2,   3,   4,");
    return items;
  };
  sort_deck(f.ctx, 5, 3);  // lowest level first: the reverse of registration order
  EXPECT_EQ(items_in_order(), "edcba");
  restore_registration_order(f.ctx, 5);
  EXPECT_EQ(items_in_order(), "abcde");
}

TEST(Listings, OneCardDeckPrintsNoMarks) {
  DeckFixture f;
  f.write_deck({{header_of(0), "", "", "x"}});
  f.new_output();
  export_full_listing(f.ctx, 1);
  export_bilingual_listing(f.ctx, 1);
  EXPECT_EQ(f.new_output().find(sjis("→")), std::string::npos);
}

// An old listing under a lower-case name is replaced, not joined by an upper-case twin.
TEST(Listings, ReplaceAnExistingFileWhateverItsCase) {
  DeckFixture f(utc());
  f.write_deck(small_deck());
  test::write_file(f.dir / "vantro.doc",
                   "old listing, longer than the new one ... " + std::string(1000, 'x'));
  export_bilingual_listing(f.ctx, 3);
  EXPECT_EQ(test::read_file(f.dir / "vantro.doc"), kBilingualListing);
  EXPECT_FALSE(std::filesystem::exists(f.dir / "VANTRO.DOC"));
}

// A listing that cannot be written says so and waits for a key; the old file and the deck
// stay as they were, and the menu comes back.
TEST(Listings, AFileThatCannotBeWrittenIsReported) {
  DeckFixture f;
  f.write_deck(small_deck());
  test::write_file(f.dir / "VANTRO.TXT", "kept");
  ::chmod((f.dir / "VANTRO.TXT").c_str(), 0444);
  f.sim.type("x");
  f.ctx.console.clear_message_lines();
  export_full_listing(f.ctx, 3);

  EXPECT_EQ(test::read_file(f.dir / "VANTRO.TXT"), "kept");
  // Under the heading and the marks, on the rows below the menu's message lines.
  const Screen& screen = f.sim.screen();
  EXPECT_EQ(screen.row_text(11),
            "    *-------  全項目の定型書式ファイル[ VANTRO.TXT ]を生成中です。 -------*");
  EXPECT_EQ(screen.row_text(12), "→→→→");
  // The reason is the program's own text for the error (here a read-only file).
  EXPECT_EQ(screen.row_text(13), "    【  ファイル VANTRO.TXT に書き込めませんでした。 】");
  EXPECT_EQ(screen.row_text(14), "        理由: アクセスが許可されていません");
  EXPECT_EQ(screen.row_text(15),
            "    *--------         確認したら、何かキーを押して下さい。        -------*");
  EXPECT_FALSE(f.sim.key_waiting());  // the key was taken
  EXPECT_EQ(f.card_numbers(3), (std::vector<int>{0, 2, 1}));
}

TEST(Listings, AFileThatCannotBeWrittenWaitsForAKey) {
  DeckFixture f;
  f.write_deck(small_deck());
  std::filesystem::create_directory(f.dir / "VANTRO.DOC");  // not a file at all
  EXPECT_THROW(export_bilingual_listing(f.ctx, 3), SimOutOfInput);
}

}  // namespace
}  // namespace vantro
