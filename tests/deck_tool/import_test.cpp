#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_format/history_rules.h"
#include "deck_tool/command/text_import.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck {
namespace {

using test::cp932;
using test::ScopedTimeZone;

const auto card = test::card_line;
const std::string kNew = test::kNewCard;

struct Case {
  const char* name;
  std::string input;
  ImportOptions options;
  std::string deck;             // what is written, when nothing is wrong
  std::vector<Problem> errors;  // else the errors, each of which must begin so
};

std::string many_rows(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "w" + std::to_string(i) + "\tx\n";
  return out;
}

std::string rows_as_deck(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += card(kNew, "", "x", "w" + std::to_string(i));
  return out;
}

TEST(ImportDeck, TableOfInputs) {
  ScopedTimeZone zone("JST-9");
  ImportOptions replace;
  replace.replace = true;
  ImportOptions clip;
  clip.clip = true;
  ImportOptions english_japanese_skip_note;
  english_japanese_skip_note.columns = {Column::english, Column::japanese, Column::skip,
                                        Column::note};
  ImportOptions csv;
  csv.format = Format::csv;
  const std::string too_long(51, 'e');
  std::string kTwentyA;
  for (int i = 0; i < 20; ++i) kTwentyA += "あ";

  const std::vector<Case> cases = {
      {"an export, with its header lines",
       "#separator:tab\n#html:false\n#columns:English\tJapanese\tnote\tlevel\treviews\tlast "
       "review\tmarked\nability\t能力、才能\t（名）\t4\t12\t2025-12-08T09:00+09:00\tyes\n",
       {},
       card("M[1]T[ 12]L[4]D[315000]", "（名）", "能力、才能", "ability"),
       {}},
      {"a UTF-8 byte order mark and CR LF",
       "\xEF\xBB\xBF"
       "English,Japanese\r\napple,りんご\r\npear,梨\r\n",
       {},
       card(kNew, "", "りんご", "apple") + card(kNew, "", "梨", "pear"),
       {}},
      {"a word list without a header: the export's columns",
       "apple\tりんご\nbear\tくま\n",
       {},
       card(kNew, "", "りんご", "apple") + card(kNew, "", "くま", "bear"),
       {}},
      {"Shift-JIS input keeps its bytes",
       cp932("English\tJapanese\nsoftware\tソフト表示\n"),
       {},
       card(kNew, "", "ソフト表示", "software"),
       {}},
      {"quoted commas and quotes in CSV",
       "English,Japanese,note\n\"one, two\",\"\"\"引用\"\"\",\"[a\"\n",
       {},
       card(kNew, "[a", "\"引用\"", "one, two"),
       {}},
      {"empty fields and blank rows give a new card's defaults",
       "English,Japanese,note,level,reviews,last review,marked\n,,,,,,\n\nx,,,,,,\n",
       {},
       card(kNew, "", "", "x"),
       {}},
      {"status columns in other spellings",
       "English\tlevel\treviews\tmarked\tlast review\na\t6\t0\tX\t2025-12-08 09:00\n"
       "b\t 2 \t65535\tno\t2025-12-08\n",
       {},
       card("M[1]T[  1]L[6]D[315000]", "", "", "a") +
           card("M[2]T[65535]L[2]D[314991]", "", "", "b"),
       {}},
      {"columns named by --columns, one skipped",
       "a\tあ\tignored\tnote\n",
       english_japanese_skip_note,
       card(kNew, "note", "あ", "a"),
       {}},
      {"--format overrides what the first line suggests",
       "a\tb,c\n",
       csv,
       "",
       {{1, "English holds a tab"}}},
      // Twenty あ are 60 bytes of UTF-8, and the 40 a Japanese field holds in CP932.
      {"items of exactly their fields' length",
       std::string(50, 'e') + "\t" + kTwentyA + "\t" + std::string(30, 'n') + "\n",
       {},
       card(kNew, std::string(30, 'n'), kTwentyA, std::string(50, 'e')),
       {}},
      {"a character with no CP932 form",
       "English\tJapanese\nheart\t♥\nok\tよし\n",
       {},
       "",
       {{2, "Japanese holds \"♥\" (U+2665), which has no Shift-JIS (CP932) form"}}},
      {"replaced", "heart\t♥ハート\n", replace, card(kNew, "", "？ハート", "heart"), {}},
      {"a quoted tab and line break",
       "English\tJapanese\n\"a\tb\"\t\"two\nlines\"\n",
       {},
       "",
       {{2, "English holds a tab"}, {2, "Japanese holds a line break"}}},
      {"the same replaced by spaces",
       "\"a\tb\"\t\"two\r\nlines\"\n",
       replace,
       card(kNew, "", "two lines", "a b"),
       {}},
      {"a closing bracket", "do [sth]\tする\n", {}, "", {{1, "English holds \"]\""}}},
      {"an item one byte too long",
       too_long + "\tx\n",
       {},
       "",
       {{1, "English is 51 bytes in Shift-JIS, longer than its field of 50"}}},
      {"clipped whole characters at a time",
       // 31 bytes, whose 30th is the first of a character: 29 are kept.
       "x\t" + std::string(20, 'a') + "\t" + std::string("aアイウエオカキクケコサシスセソ") + "\n",
       clip,
       card(kNew, "aアイウエオカキクケコサシスセ", std::string(20, 'a'), "x"),
       {}},
      {"a level out of range, a count too large, a date that is none, an unknown mark",
       "English\tlevel\treviews\tlast review\tmarked\na\t7\t65536\t2025-02-30\tmaybe\n",
       {},
       "",
       {{2, "level \"7\" is not 1 to 6"},
        {2, "reviews \"65536\" is not a count"},
        {2, "last review \"2025-02-30\" is no date and time"},
        {2, "marked \"maybe\" is neither yes nor no"}}},
      {"more fields than columns",
       "English,Japanese\na,b,c\nd,e,,\n",
       {},
       "",
       {{2, "the row has 3 fields, more than the 2 columns"}}},
      {"a header naming a column there is none of",
       "English\tJapanese\tsource\na\tb\tc\n",
       {},
       "",
       {{1, "no column is called \"source\""}}},
      {"a quoted field that never ends",
       "a\tb\n\"c\td\n",
       {},
       "",
       {{2, "a quoted field has no closing quote"}}},
      {"a separator this tool does not read",
       "#separator:Space\na b\n",
       {},
       "",
       {{0, "#separator:Space names no separator"}}},
      {"nothing but a header", "English,Japanese\r\n", {}, "", {{0, "no cards"}}},
      {"an escape of a byte no line can keep",
       "a\xF3\xB0\x80\x8A\tb\n",
       {},
       "",
       {{1, "the card's text holds bytes that a deck line cannot keep"}}},
      // Half-width katakana and "？" that happen to be well-formed UTF-8 as well.
      {"Shift-JIS that reads as UTF-8",
       "\xC5\x1B\n",
       replace,
       "",
       {{0, "the deck's Shift-JIS text would also read as UTF-8"}}},
      // Regression: rows of neither English nor Japanese made blank cards with status 0.
      {"rows of neither English nor Japanese are left out",
       "English\tJapanese\tnote\napple\tりんご\t\n\t\tnoun\n \t \tverb\n",
       {},
       card(kNew, "", "りんご", "apple"),
       {}},
      {"a table of nothing but such rows is no deck",
       "\t\tnoun\n\t\tverb\n",
       english_japanese_skip_note,
       "",
       {{0, "no cards: no row has English or Japanese text"}}},
      {"a blank card of an exported deck comes back",
       "#separator:tab\n#html:false\n#columns:English\tJapanese\tnote\tlevel\treviews\tlast "
       "review\tmarked\n\t\t\t2\t3\t2025-12-08T09:00+09:00\t\n",
       {},
       card("M[2]T[  3]L[2]D[315000]", "", "", ""),
       {}},
      // Regression: UTF-16 without its byte order mark, and a file of UTF-8 and Shift-JIS lines,
      // were told only by the bytes they hold, line after line.
      {"UTF-16 without its mark",
       std::string("a\0p\0p\0l\0e\0\t\0\x8a\x30\n\0", 16),
       {},
       "",
       {{0, "is UTF-16 (little-endian) without a byte order mark"}}},
      {"UTF-16 of the other byte order without its mark",
       std::string("\0a\0p\0p\0l\0e\0\t\x30\x8a\0\n", 16),
       {},
       "",
       {{0, "is UTF-16 (big-endian) without a byte order mark"}}},
      {"UTF-8 and Shift-JIS lines in one file",
       "apple\tりんご\n" + cp932("pear\t梨\n"),
       {},
       "",
       {{0, "mixes UTF-8 (line 1) with text that is no UTF-8 (line 2)"},
        {1, "Japanese holds byte"}}},
      {"5000 cards", many_rows(5000), {}, rows_as_deck(5000), {}},
      {"5001 cards", many_rows(5001), {}, "", {{5001, "card 5001: a deck holds at most 5000"}}},
      // The table is read only up to the card after the last a deck can hold; rows of blank
      // fields and a header row are no cards and do not bring that end nearer.
      {"a header, blank rows and 5000 cards",
       "English\tJapanese\n\t\n \t \n" + many_rows(5000),
       {},
       rows_as_deck(5000),
       {}},
      {"a header and 5001 cards",
       "English\tJapanese\n" + many_rows(5001),
       {},
       "",
       {{5002, "card 5001: a deck holds at most 5000"}}},
      {"5001 cards and a broken field long after them",
       many_rows(5001) + many_rows(3) + "\"never closed\n",
       {},
       "",
       {{5001, "card 5001: a deck holds at most 5000"}}},
  };
  for (const Case& c : cases) {
    const ImportResult result = import_deck(c.input, c.options);
    ASSERT_EQ(result.errors.size(), c.errors.size())
        << c.name << ": "
        << (result.errors.empty() ? std::string("no error") : result.errors[0].text);
    for (std::size_t i = 0; i < c.errors.size(); ++i) {
      EXPECT_EQ(result.errors[i].line, c.errors[i].line) << c.name;
      EXPECT_TRUE(result.errors[i].text.starts_with(c.errors[i].text))
          << c.name << ": " << result.errors[i].text;
    }
    EXPECT_EQ(result.deck, c.deck) << c.name;
    if (c.errors.empty()) {
      // What is written loads in the drill programs as it is: no finding at all.
      const HistoryReading loaded = read_history(result.deck, HistoryScan::every_line);
      EXPECT_TRUE(loaded.findings.empty()) << c.name;
      EXPECT_EQ(static_cast<int>(loaded.headers.size()), result.cards) << c.name;
    }
  }
}

TEST(ImportDeck, ReplacementsAndClipsAreNamedLineByLine) {
  ImportOptions options;
  options.replace = true;
  options.clip = true;
  const ImportResult result = import_deck(
      "English\tJapanese\nok\tよし\nheart\t♥\n" + std::string(52, 'x') + "\ty\n", options);
  EXPECT_TRUE(result.errors.empty());
  EXPECT_EQ(result.notes, (std::vector<Problem>{
                              {3, "Japanese: \"♥\" (U+2665) replaced"},
                              {4, "English clipped from 52 to 50 bytes"},
                          }));
}

}  // namespace
}  // namespace vantro::deck
