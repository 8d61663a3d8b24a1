// What each sub menu key does, in every key layout, and choosing another history file.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "cards/ordering.h"
#include "cards/sort_deck.h"
#include "tests/menus/menu_scene.h"

namespace vantro::test {
namespace {

constexpr int kResume = 3;

struct SubKeyCase {
  const char* name;
  bool palm;
  int hp100_mode;
  std::string keys;
  Order order;          // the deck order afterwards
  bool resets = false;  // the resume position is 0 afterwards
  bool markers_cleared = false;
  const char* listing = nullptr;  // the listing file written
};

std::ostream& operator<<(std::ostream& out, const SubKeyCase& c) { return out << c.name; }

std::string del() { return std::string("\0\x53", 2); }

// The marker of each card, by card number.
std::vector<int> markers(MenuScene& scene) {
  std::vector<int> out(6);
  for (const HeaderRecord& record : test::deck_headers(scene.ctx())) {
    out.at(record.card_number) = record.marker;
  }
  return out;
}

class SubMenuKey : public testing::TestWithParam<SubKeyCase> {};

// The deck starts sorted oldest first, so that a restore shows.
TEST_P(SubMenuKey, RunsItsActionAndKeepsOrResetsTheResumePosition) {
  const SubKeyCase& c = GetParam();
  MenuScene scene(c.palm ? palm_edition() : desktop_edition(), c.hp100_mode);
  sort_deck(scene.ctx(), 6, 1);
  const std::vector<int> markers_before = markers(scene);
  scene.ctx().settings.resume_position = kResume;

  ASSERT_TRUE(scene.sub_menu(c.keys));
  EXPECT_EQ(scene.deck_order(), c.order);
  EXPECT_EQ(scene.resume_position(), c.resets ? 0 : kResume);
  EXPECT_EQ(markers(scene), c.markers_cleared ? std::vector<int>(6, 2) : markers_before);
  for (const char* name : {"VANTRO.DOC", "VANTRO.TXT"}) {
    const bool wanted = c.listing != nullptr && std::string(c.listing) == name;
    EXPECT_EQ(std::filesystem::exists(scene.dir() / name), wanted) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SubMenuKey,
    testing::Values(
        // Desktop: RET leaves the first page; the key at the last prompt acts at once.
        SubKeyCase{"desktop_0", false, 0, "\r0", kOldestFirst, false, false, "VANTRO.DOC"},
        SubKeyCase{"desktop_1", false, 0, "\r1", kOldestFirst, false, false, "VANTRO.TXT"},
        SubKeyCase{"desktop_2", false, 0, "\r2", kRegistrationOrder, true},
        SubKeyCase{"desktop_5", false, 0, "\r5", kOldestFirst, false, true},
        SubKeyCase{"desktop_6", false, 0, "\r6", kNewestFirst, true},
        SubKeyCase{"desktop_space", false, 0, "\r ", kOldestFirst},
        SubKeyCase{"desktop_help", false, 0, "\rH" + kWholeHelp, kOldestFirst},
        // RET clears the markers and opens the diagnosis game, left with ESC at its rank prompt.
        SubKeyCase{"desktop_diagnosis_clears_markers", false, 0, "\r\r  \x1b", kOldestFirst, false,
                   true},
        SubKeyCase{"palm_diagnosis_clears_markers", true, 0, "\r\x1b", kOldestFirst, false, true},
        SubKeyCase{"desktop_pushed_back_key_ignored", false, 0, "\rx7\t2", kRegistrationOrder,
                   true},
        SubKeyCase{"desktop_after_reprint", false, 0, "\ru\r6", kNewestFirst, true},
        SubKeyCase{"palm_digits_2", true, 0, "2", kRegistrationOrder, true},
        SubKeyCase{"palm_digits_4_clears_markers", true, 0, "4", kOldestFirst, false, true},
        SubKeyCase{"palm_digits_0", true, 1, "0", kOldestFirst, false, false, "VANTRO.DOC"},
        SubKeyCase{"palm_no_sort_6_no_u", true, 0, "6uh ", kOldestFirst},
        SubKeyCase{"layoutA_7", true, 2, "7", kOldestFirst, false, false, "VANTRO.DOC"},
        SubKeyCase{"layoutA_4", true, 2, "4", kOldestFirst, false, false, "VANTRO.TXT"},
        SubKeyCase{"layoutA_1", true, 2, "1", kRegistrationOrder, true},
        SubKeyCase{"layoutA_stop", true, 2, "25.", kOldestFirst, false, true},
        SubKeyCase{"layoutB_del", true, 4, del(), kOldestFirst, false, false, "VANTRO.DOC"},
        SubKeyCase{"layoutB_7", true, 4, "7", kOldestFirst, false, false, "VANTRO.TXT"},
        SubKeyCase{"layoutB_4_keeps_resume", true, 4, "4", kRegistrationOrder, false},
        SubKeyCase{"layoutB_0", true, 4, "0", kOldestFirst, false, true},
        SubKeyCase{"layoutB_f1_leaves", true, 4, std::string("\0\x3b", 2), kOldestFirst}),
    [](const testing::TestParamInfo<SubKeyCase>& param) { return std::string(param.param.name); });

TEST(SubMenuKey, UAtTheFirstPromptOnlyContinues) {
  MenuScene scene(desktop_edition());
  EXPECT_FALSE(scene.sub_menu("U"));
  EXPECT_EQ(scene.row(17),
            "+++++++ 指定の文字を入力して下さい。[U]を押すともう一度前の画面を表示します。");
  EXPECT_EQ(scene.row(18), "");
}

// --- Choosing another history file (desktop key 4).

constexpr std::string_view kTwoCards =
    "M[]T[]L[3]D[][one][ichi][first]\r\n"
    "M[1]T[4]L[5]D[320000][two][ni][second]\r\n";

std::string six_cards_unmarked() {
  std::string text(kSixCards);
  for (std::size_t at = text.find("M[1]"); at != std::string::npos; at = text.find("M[1]"))
    text.replace(at, 4, "M[2]");
  return text;
}

struct AnotherCase {
  int resume_before;
  int resume_after;
};

class ChooseAnotherFile : public testing::TestWithParam<AnotherCase> {};

TEST_P(ChooseAnotherFile, SavesInRegistrationOrderThenLoadsTheChosenFile) {
  MenuScene scene(desktop_edition());
  write_file(scene.dir() / "VANTRO1.HST", kTwoCards);
  ASSERT_TRUE(scene.main_menu("0"));  // shuffled, which leaves the card order table permuted
  ASSERT_NE(scene.deck_order(), kRegistrationOrder);
  ASSERT_FALSE(scene.ctx().card_order_table[0] == 0 && scene.ctx().card_order_table[1] == 1);
  ASSERT_TRUE(scene.sub_menu("\r5"));  // markers cleared, so the save shows
  scene.ctx().settings.resume_position = static_cast<std::int16_t>(GetParam().resume_before);

  ASSERT_TRUE(
      scene.sub_menu("\r4"
                     "1"));
  EXPECT_EQ(read_file(scene.dir() / "VANTRO.HST"), six_cards_unmarked());
  const Context& ctx = scene.ctx();
  EXPECT_EQ(ctx.deck_files.history, "VANTRO1.HST");
  EXPECT_EQ(ctx.deck_files.score, "VANTRO1.SCO");
  EXPECT_EQ(ctx.settings.card_count, 2);
  EXPECT_EQ(ctx.card_order_table[0], 0);
  EXPECT_EQ(ctx.card_order_table[1], 1);
  EXPECT_EQ(scene.deck_order(), (Order{0, 1}));
  EXPECT_EQ(ctx.level_counts, (LevelCounts{0, 0, 1, 0, 1, 0}));
  EXPECT_EQ(scene.resume_position(), GetParam().resume_after);
}

// A resume position the new deck does not reach starts the next drill on its first card.
INSTANTIATE_TEST_SUITE_P(ResumePosition, ChooseAnotherFile,
                         testing::Values(AnotherCase{1, 1}, AnotherCase{2, 0}, AnotherCase{5, 0}));

TEST(ChooseAnotherFileTest, TheCatalogueComesBackUntilAFileWithCardsLoads) {
  MenuScene scene(desktop_edition());
  write_file(scene.dir() / "VANTRO1.HST", kTwoCards);
  write_file(scene.dir() / "VANTRO3.HST", "");
  // VANTRO2.HST is missing (its listing waits for a key), VANTRO3.HST is empty.
  ASSERT_TRUE(
      scene.sub_menu("\r4"
                     "2"
                     "x"
                     "3"
                     "1"));
  EXPECT_EQ(scene.ctx().deck_files.history, "VANTRO1.HST");
  EXPECT_EQ(scene.ctx().settings.card_count, 2);
}

TEST(ChooseAnotherFileTest, AFailedSaveKeepsTheDeckLoadedAndReturnsToTheMenu) {
  MenuScene scene(desktop_edition());
  write_file(scene.dir() / "VANTRO1.HST", kTwoCards);
  ASSERT_TRUE(scene.sub_menu("\r5"));
  std::filesystem::permissions(scene.dir() / "VANTRO.HST", std::filesystem::perms::owner_read);

  // The message waits for a key; the catalogue is not shown.
  ASSERT_TRUE(
      scene.sub_menu("\r4"
                     "x"));
  EXPECT_EQ(read_file(scene.dir() / "VANTRO.HST"), kSixCards);
  EXPECT_EQ(scene.ctx().deck_files.history, "VANTRO.HST");
  EXPECT_EQ(scene.ctx().settings.card_count, 6);
  EXPECT_EQ(markers(scene), std::vector<int>(6, 2));
}

}  // namespace
}  // namespace vantro::test
