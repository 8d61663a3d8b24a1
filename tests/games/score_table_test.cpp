// What the score table shows and records: whole screens for a score out of the table, a new
// entry and a tie, the title, the machine's screen changes, and files shared by both editions.
#include "games/score_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cards/catalogue.h"
#include "console/console.h"
#include "editions/desktop/desktop_edition.h"
#include "editions/palm/palm_edition.h"
#include "games/score_title.h"
#include "tests/games/score_scene.h"
#include "tests/support/screen_text.h"

namespace vantro::test {
namespace {

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

const std::string kHeading1 =
    " **********************　ルミナレクサス チャレンジゲーム　*********************";
const std::string kHeading2 = "                    <<<<<<<<<<<<  成績優秀者一覧　>>>>>>>>>>";
const std::string kNoTitleLine = " 〔 競技種目 〕【  NO TITLE " + blanks(40) + " 】";
const std::string kDashes = "－－－－－－－－－－－";
const std::string kAtNow = "2026/12/20  9: 0";

// A table row as the user reads it; `columns` is the name's width.
std::string row(int rank, std::string_view name, int columns, std::string_view score,
                std::string_view when = kAtNow) {
  return "【 第  " + std::to_string(rank) + "位 】氏名[ " + std::string(name) +
         blanks(24 - columns) + "] 得点[" + blanks(8 - static_cast<int>(score.size())) +
         std::string(score) + " ]点 " + std::string(when);
}
std::string dash_row(int rank) { return row(rank, kDashes, 22, "0"); }

// Ranks 1 to 6 named A to F with 90 down to 40 points.
ScoreRecord lettered_table() {
  return record_of({{90, "A", kNow},
                    {80, "B", kNow},
                    {70, "C", kNow},
                    {60, "D", kNow},
                    {50, "E", kNow},
                    {40, "F", kNow}});
}

TEST(ScoreTable, AScoreNotAboveRankSixIsOutOfTheTableAndNothingIsWritten) {
  ScoreScene scene;
  const ScoreRecord record = new_score_record(kNow);
  scene.write_score_file(record);

  ASSERT_FALSE(scene.table(0));
  EXPECT_EQ(
      scene.screen(),
      screen_of(
          {kHeading1, kHeading2, kNoTitleLine, dash_row(1), dash_row(2), dash_row(3), dash_row(4),
           dash_row(5), dash_row(6), "【 あなたの成績 】 得点[       0 ]点  順位 [  番 外 ! ]",
           "　残念ですが、あなたの成績は記録されませんでした。　何かキーを押してください。"}));

  // An arrow is two codes: its 0 ends the table, and its scan code is the next key read.
  ScoreScene keyed;
  keyed.write_score_file(record);
  keyed.sim.press(key::extended + 0x48);
  ASSERT_TRUE(keyed.table(0));
  EXPECT_EQ(keyed.screen(), screen_of({}));
  EXPECT_EQ(keyed.score_file(), bytes_of(record));
  EXPECT_EQ(keyed.ctx.console.get_key(), 0x48);
}

TEST(ScoreTable, ANewEntryIsNamedRecordedAndShownAgain) {
  ScoreScene scene;
  scene.write_score_file(new_score_record(kNow));
  const std::int64_t end_of_game = kNow + 5 * 3600 + 7 * 60;

  // The prompt takes row 10 from the rank line as the name is asked.
  ASSERT_FALSE(scene.table(10, end_of_game));
  EXPECT_TRUE(scene.printed("【 あなたの成績 】 得点[      10 ]点  順位 [  第  1 位 ]\n"));
  EXPECT_EQ(scene.screen(),
            screen_of({kHeading1, kHeading2, kNoTitleLine, dash_row(1), dash_row(2), dash_row(3),
                       dash_row(4), dash_row(5), dash_row(6),
                       "【 あなたの名前を登録します 】[                          ]"}));

  ScoreScene named;
  named.write_score_file(new_score_record(kNow));
  named.sim.type(sjis("たろう") + "\r");
  ASSERT_FALSE(named.table(10, end_of_game));
  EXPECT_EQ(
      named.screen(),
      screen_of({kHeading1, kHeading2, kNoTitleLine, row(1, "たろう", 6, "10", "2026/12/20 14: 7"),
                 dash_row(2), dash_row(3), dash_row(4), dash_row(5), dash_row(6),
                 "　 おめでとう！　あなたの成績は記録されました。　　何かキーを押してください。"}));

  // The dash entries of the new file move down one slot each, rank 6 into the hidden slot.
  ScoreRecord expected = new_score_record(kNow);
  insert_entry(expected, place_score(expected, 10),
               {10, sjis("たろう"), static_cast<std::uint32_t>(end_of_game)});
  EXPECT_EQ(named.score_file(), bytes_of(expected));
  EXPECT_EQ(named.ctx.score_record, expected);

  named.sim.type_at(1, " ");
  ASSERT_TRUE(named.table(0));  // the next table: a key after the recorded entry shows it
  EXPECT_EQ(named.screen(), screen_of({}));
}

// Regression: a score file with bytes after its record was refused for good. Its record is
// ranked and written into as any other, and the bytes after it stay as they were.
TEST(ScoreTable, ALongerFileIsRecordedIntoAndKeepsWhatFollowsTheRecord) {
  const std::string tails[] = {"\x1a", "\r\n", std::string(3000, '\0') + "end"};
  for (const std::string& tail : tails) {
    ScoreScene scene;
    const ScoreRecord old = lettered_table();
    write_file(scene.dir / "VANTRO.SCO", bytes_of(old) + tail);
    scene.sim.type("me\r");
    ASSERT_FALSE(scene.table(85));
    EXPECT_TRUE(scene.printed("あなたの成績は記録されました")) << tail.size();
    ScoreRecord expected = old;
    insert_entry(expected, place_score(expected, 85), {85, "me", static_cast<std::uint32_t>(kNow)});
    EXPECT_EQ(scene.score_file(), bytes_of(expected) + tail) << tail.size();
  }
}

TEST(ScoreTable, ATieIsReportedAndTheNewEntryGoesRightBehindTheEqualScore) {
  ScoreScene scene;
  scene.write_score_file(lettered_table());
  scene.sim.type(sjis("ひかり") + "\r");

  ASSERT_FALSE(scene.table(70));
  EXPECT_TRUE(scene.printed("【 あなたの成績 】 得点[      70 ]点  順位 [ 同点  3 位 ]\n"));
  EXPECT_EQ(
      scene.screen(),
      screen_of({kHeading1, kHeading2, kNoTitleLine, row(1, "A", 1, "90"), row(2, "B", 1, "80"),
                 row(3, "C", 1, "70"), row(4, "ひかり", 6, "70"), row(5, "D", 1, "60"),
                 row(6, "E", 1, "50"),
                 "　 おめでとう！　あなたの成績は記録されました。　　何かキーを押してください。"}));
  const ScoreRecord written = [&] {
    ScoreRecord r{};
    const std::string bytes = scene.score_file();
    std::copy(bytes.begin(), bytes.end(), r.begin());
    return r;
  }();
  EXPECT_EQ(read_entry(written, kHiddenSlot), (ScoreEntry{40, "F", kNow}));
}

TEST(ScoreTable, EscAbandonsTheEntryAndRetWithNoNameRecordsANamelessOne) {
  for (const bool typed : {false, true}) {
    ScoreScene scene;
    scene.write_score_file(lettered_table());
    if (typed) scene.sim.type("abc");
    scene.sim.press(key::esc);
    ASSERT_TRUE(scene.table(95));
    EXPECT_EQ(scene.score_file(), bytes_of(lettered_table())) << typed;
    EXPECT_EQ(scene.screen(), screen_of({})) << typed;
  }

  ScoreScene scene;
  scene.write_score_file(lettered_table());
  scene.sim.type("\r");
  ASSERT_FALSE(scene.table(95));
  EXPECT_EQ(scene.sim.screen().row_text(4), row(1, "", 0, "95"));
  ScoreRecord expected = lettered_table();
  insert_entry(expected, place_score(expected, 95), {95, "", static_cast<std::uint32_t>(kNow)});
  EXPECT_EQ(scene.score_file(), bytes_of(expected));
}

TEST(ScoreTable, YearsShowWholeBeforeAndAfter2000AndAfter2038) {
  ScoreScene scene;
  scene.write_score_file(record_of({{30, "未来", 0xF0000000U},  // 2097-08-05 18:04 in Japan
                                    {20, "昔", 946652340U}}));  // 1999-12-31 23:59
  ASSERT_FALSE(scene.table(0));
  EXPECT_EQ(scene.sim.screen().row_text(4), row(1, "未来", 4, "30", "2097/ 8/ 5 18: 4"));
  EXPECT_EQ(scene.sim.screen().row_text(5), row(2, "昔", 2, "20", "1999/12/31 23:59"));
}

TEST(ScoreTable, ControlBytesOfADamagedNameShowAsBlanks) {
  ScoreScene scene;
  ScoreRecord record = new_score_record(kNow);
  write_entry(record, 0, {5, "a\033[2Jb\nc", kNow});
  scene.write_score_file(record);
  ASSERT_FALSE(scene.table(0));
  EXPECT_EQ(scene.sim.screen().row_text(4), row(1, "a [2Jb c", 8, "5"));
  EXPECT_EQ(scene.sim.screen().row_text(1), kHeading1);
}

TEST(ScoreTitle, TheDeckLineOfTheTitleListOrNoTitle) {
  std::string eleven;
  for (int k = 0; k <= 10; ++k) eleven += sjis("単語帳") + std::to_string(k) + "\r\n";
  struct Case {
    const char* history;
    const char* list_name;  // nothing: no title list
    std::string list;
    std::string title;  // UTF-8
  };
  const Case cases[] = {
      {"VANTRO.HST", nullptr, "", " NO TITLE "},
      {"VANTRO.HST", "VANTRO.LST", eleven, " 単語帳0 "},
      {"VANTRO7.HST", "vantro.lst", eleven, " 単語帳7 "},
      {"VANTRO10.HST", "VANTRO.LST", eleven, " 単語帳10 "},
      {"VANTRO7.HST", "VANTRO.LST", "a\nb\nc\n", " NO TITLE "},
      {"VANTRO.HST", "VANTRO.LST", "", " NO TITLE "},
      {"VANTRO1.HST", "VANTRO.LST", "a\n\nc\n", "  "},  // an empty line is a line
  };
  for (const Case& c : cases) {
    ScoreScene scene;
    if (c.list_name != nullptr) write_file(scene.dir / c.list_name, c.list);
    scene.ctx.deck_files.history = c.history;
    EXPECT_EQ(score_table_title(scene.ctx), sjis(c.title)) << c.history << " " << c.list;
  }

  ScoreScene folder;
  std::filesystem::create_directory(folder.dir / "VANTRO.LST");
  EXPECT_EQ(score_table_title(folder.ctx), " NO TITLE ");
}

TEST(ScoreTitle, DataFileTenShowsLineTenOfTheTitleList) {
  ScoreScene scene;
  std::string list;
  for (int k = 0; k <= 10; ++k) list += "Deck " + std::to_string(k) + "\r\n";
  write_file(scene.dir / "VANTRO.LST", list);
  scene.ctx.deck_files = deck_file_names(10);
  scene.write_score_file(new_score_record(kNow), "VANTRO10.SCO");
  ASSERT_FALSE(scene.table(0));
  EXPECT_EQ(scene.sim.screen().row_text(3), " 〔 競技種目 〕【  Deck 10 " + blanks(41) + " 】");
}

TEST(ScoreTitle, TheDataFileNumberIsTheNumberInTheHistoryFileName) {
  const std::pair<const char*, int> cases[] = {
      {"VANTRO.HST", 0}, {"VANTRO1.HST", 1}, {"VANTRO7.HST", 7}, {"VANTRO10.HST", 10}};
  for (const auto& [name, n] : cases) EXPECT_EQ(data_file_number(name), n) << name;
}

TEST(ScoreTableMachine, TheIbmTypeTintsTheTablePlaysTheMelodyAndRestoresTheScreen) {
  struct Case {
    std::int32_t score;
    std::string keys;  // the table waits for a key after them
    bool melody;
  };
  const Case during[] = {{0, "", false}, {95, "ab\r", true}};
  for (const Case& c : during) {
    ScoreScene scene;
    scene.ctx.settings.ibm_video_flag = true;
    scene.write_score_file(lettered_table());
    scene.sim.type(c.keys);
    ASSERT_FALSE(scene.table(c.score));
    EXPECT_EQ(scene.sim.background_colour(), 5) << c.score;
    EXPECT_EQ(!scene.sim.tones().empty(), c.melody) << c.score;
  }

  // The cursor shows while the name is typed, and hides again once it is.
  ScoreScene typing;
  typing.ctx.settings.ibm_video_flag = true;
  typing.ctx.console.hide_cursor();
  typing.write_score_file(lettered_table());
  ASSERT_FALSE(typing.table(95));
  EXPECT_FALSE(typing.sim.cursor_hidden_by_bios());

  // Out of the table, abandoned, recorded.
  const Case after[] = {{0, " ", false}, {95, "\033", true}, {95, "ab\r", true}};
  for (const Case& c : after) {
    ScoreScene scene;
    scene.ctx.settings.ibm_video_flag = true;
    scene.write_score_file(lettered_table());
    scene.sim.type(c.keys);
    scene.sim.type_at(60, " ");
    ASSERT_TRUE(scene.table(c.score)) << c.keys;
    EXPECT_EQ(scene.sim.background_colour(), 1) << c.keys;
    EXPECT_TRUE(scene.sim.cursor_hidden_by_bios()) << c.keys;
    EXPECT_EQ(scene.screen(), screen_of({})) << c.keys;
  }
}

TEST(ScoreTableMachine, ThePalmtopChangesNoScreenAndPlaysNoMelody) {
  ScoreScene scene(palm_edition());
  // Whatever the flags say, the palmtop edition has none of the machine's screen changes.
  scene.ctx.settings.ibm_video_flag = true;
  scene.ctx.settings.pc98_console_flag = true;
  scene.write_score_file(lettered_table());
  scene.sim.type("ab\r");
  scene.sim.type_at(60, " ");
  ASSERT_TRUE(scene.table(95));
  EXPECT_FALSE(scene.sim.video_mode());
  EXPECT_FALSE(scene.sim.background_colour());
  EXPECT_TRUE(scene.sim.tones().empty());
  EXPECT_FALSE(scene.sim.cursor_hidden_by_bios());
  EXPECT_EQ(scene.sim.console_output().find("\033[>5h"), std::string::npos);
}

TEST(ScoreTable, AFileWrittenByOneEditionIsReadByTheOther) {
  const std::pair<const Edition*, const Edition*> pairs[] = {{&desktop_edition(), &palm_edition()},
                                                             {&palm_edition(), &desktop_edition()}};
  for (const auto& [writer, reader] : pairs) {
    TempDir dir;
    {
      SimMachine sim;
      Context ctx(sim, *writer, dir.path());
      ASSERT_TRUE(ensure_score_file(ctx));
      sim.type(sjis("山田") + "\r");
      sim.type_at(60, " ");
      score_table(ctx, 42, kNow + 60);
    }
    SimMachine sim;
    Context ctx(sim, *reader, dir.path());
    read_score_record(ctx);
    EXPECT_EQ(high_score(ctx), 42);
    try {
      score_table(ctx, 0, kNow);
      FAIL() << "the table should wait for a key";
    } catch (const SimOutOfInput&) {
    }
    EXPECT_EQ(sim.screen().row_text(4), row(1, "山田", 4, "42", "2026/12/20  9: 1"));
    EXPECT_EQ(sim.screen().row_text(5), dash_row(2));
  }
}

}  // namespace
}  // namespace vantro::test
