// The files other programs write, each a fixture written from that program's documented or
// observed format, and the deck expected from it; and what the exports for those programs hold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_format/history_rules.h"
#include "deck_tool/anki/text.h"
#include "deck_tool/command/text_import.h"
#include "deck_tool/mnemosyne/text.h"
#include "deck_tool/tables/table_export.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck {
namespace {

using test::card_line;
using test::kNewCard;

const std::filesystem::path kData =
    std::filesystem::path(VANTRO_SOURCE_DIR) / "tests/deck_tool/data";

ImportOptions from(Source source) {
  ImportOptions options;
  options.source = source;
  return options;
}

TEST(OutsideFormats, EachFixtureGivesItsDeck) {
  test::ScopedTimeZone zone("JST-9");
  ImportOptions replace;
  replace.replace = true;
  struct Case {
    const char* file;
    ImportOptions options;
    std::string deck;
  };
  const std::vector<Case> cases = {
      // Anki's "Notes in Plain Text" with every column it can add: the guid, note type and
      // deck skipped, the back split at its line break, the tags read.
      {"anki_notes.txt",
       {},
       card_line("M[1]T[  1]L[3]D[ 8000]", "（名）", "りんご&なし", "apple") +
           card_line(kNewCard, "", "あいさつする", "say \"hi\"") +
           card_line(kNewCard, "", "会社名", "AT&T <co.>")},
      // The older first line of tags for every note, and comments between the rows.
      {"anki_tags_line.txt",
       {},
       card_line("M[1]T[  1]L[2]D[ 8000]", "", "心", "heart") +
           card_line("M[1]T[  1]L[2]D[ 8000]", "", "走る", "run")},
      // Mnemosyne 2.9's export: each vocabulary fact twice, a pronunciation before the
      // meaning, a line that starts with a quote, and a card with no partner.
      {"mnemosyne_export.txt", from(Source::mnemosyne),
       card_line(kNewCard, "（名）", "能力、才能", "ability") +
           card_line(kNewCard, "n", "\"引用\"", "\"quoted") +
           card_line(kNewCard, "appl （名）", "りんご", "apple") +
           card_line(kNewCard, "", "エックス", "x<y") +
           card_line(kNewCard, "", "一枚だけ", "lone")},
      // Mnemosyne's export of the cards it took from this tool's package: the answer is the
      // note type's HTML, the note in a block of its own.
      {"mnemosyne_export_package.txt", from(Source::mnemosyne),
       card_line(kNewCard, "（名）", "能力、才能", "ability") +
           card_line(kNewCard, "（形）", "～できる、有能な", "able") +
           card_line(kNewCard, "", "会社名", "AT&T")},
      // A European spreadsheet's CSV, separated by semicolons.
      {"semicolon.csv",
       {},
       card_line(kNewCard, "（名）", "パン", "bread; a loaf") +
           card_line(kNewCard, "", "水", "water")},
      // An export opened in a spreadsheet and saved back as TSV: header lines padded with tabs,
      // a date as the spreadsheet writes it.
      {"spreadsheet_saved.tsv",
       {},
       card_line("M[1]T[ 12]L[4]D[315000]", "（名）", "能力、才能", "ability")},
      // A spreadsheet's "Unicode text": UTF-16 with its byte order mark, CR LF, a quoted line
      // break (which --replace makes a space).
      {"excel_unicode.txt", replace,
       card_line(kNewCard, "（名）", "能力、才能", "ability") +
           card_line(kNewCard, "", "二行", "two lines")},
  };
  for (const Case& c : cases) {
    const ImportResult result = import_deck(test::read_file(kData / c.file), c.options);
    ASSERT_TRUE(result.errors.empty())
        << c.file << ":" << result.errors.at(0).line << ": " << result.errors.at(0).text;
    EXPECT_EQ(result.deck, c.deck) << c.file;
  }
}

// Read as a table, Mnemosyne's export would give each card twice, or its answer's HTML as the
// Japanese: the import tells the user to name it instead.
TEST(OutsideFormats, MnemosynesExportIsKnownFromATable) {
  struct Case {
    std::string text;
    bool mnemosyne;
  };
  const std::vector<Case> cases = {
      {test::read_file(kData / "mnemosyne_export.txt"), true},
      {test::read_file(kData / "mnemosyne_export_package.txt"), true},
      {test::read_file(kData / "anki_notes.txt"), false},
      {test::read_file(kData / "semicolon.csv"), false},
      {"run\t走る<br>(動)\ndog\t犬<br>(名)\n", false},  // no line the other way round
      {"run\t走る<br>x\n走る\trun<br>x\nextra\tcolumns\tmore\n", false},  // a third column
      {"run\t走る\n走る\trun\n", false},  // each twice, but no "<br>": any two-way word list
      {"run\t走る<br>x\n", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(looks_like_mnemosyne_export(c.text), c.mnemosyne) << c.text.substr(0, 60);
  }
}

TEST(OutsideFormats, ACommentIsToldOfSinceASpreadsheetMayWriteACardSo) {
  // The "#" lines at the top are header lines, the one between rows a comment.
  const ImportResult result = import_deck(test::read_file(kData / "anki_tags_line.txt"), {});
  EXPECT_EQ(result.notes, (std::vector<Problem>{
                              {4, "starts with \"#\", so it is a comment, not a card"},
                          }));
}

TEST(OutsideFormats, TablesThatDoNotFitTheirColumnsAreRefused) {
  struct Case {
    const char* name;
    std::string input;
    int line;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"a header naming fewer columns than a row holds", "English;Japanese\napple;りんご;extra\n",
       2, "the row has 3 fields, more than the 2 columns"},
      {"UTF-16 cut in the middle of a character", std::string("\xFF\xFE\x61\x00\x3D", 5), 0,
       "starts as UTF-16 but is not UTF-16 throughout"},
      {"a workbook", "PK\x03\x04rest", 0, "is a zip archive"},
  };
  for (const Case& c : cases) {
    const ImportResult result = import_deck(c.input, {});
    ASSERT_EQ(result.errors.size(), 1U) << c.name;
    EXPECT_EQ(result.errors[0].line, c.line) << c.name;
    EXPECT_TRUE(result.errors[0].text.starts_with(c.error))
        << c.name << ": " << result.errors[0].text;
  }
}

TEST(OutsideFormats, HtmlTextIsReadAsItsText) {
  const ImportResult result = import_deck(
      "#html:true\n#columns:Front\tBack\tnote\nfruit\tりんご&amp;なし\t<b>名</b><br>詞\n", {});
  ASSERT_TRUE(result.errors.empty()) << result.errors.at(0).text;
  EXPECT_EQ(result.deck, card_line(kNewCard, "名 詞", "りんご&なし", "fruit"));
  // Anki's notes with none of its extra columns: the back still holds the note.
  EXPECT_EQ(import_deck("#separator:tab\n#html:true\napple\tりんご<br>（名）\n", {}).deck,
            card_line(kNewCard, "（名）", "りんご", "apple"));
  // Without it, the same text is kept as it is.
  EXPECT_EQ(import_deck("English\tJapanese\nfruit\tりんご&amp;なし\n", {}).deck,
            card_line(kNewCard, "", "りんご&amp;なし", "fruit"));
}

HistoryReading deck_of(const std::string& lines) {
  return read_history(lines, HistoryScan::every_line);
}

TEST(OutsideFormats, TheAnkiExportFitsTheBasicNoteTypeAndComesBack) {
  test::ScopedTimeZone zone("JST-9");
  // ≒ of NEC row 13 in the note, whose bytes travel in a comment of the back.
  const std::string lines = card_line("M[1]T[  7]L[3]D[300000]", "", "りんご", "apple") +
                            "M[2]T[  1]L[5]D[ 8000][\x87\x90][" + test::cp932("a<b & c") +
                            "][x \"y\"]\r\n";
  const std::string text = export_for_anki(deck_of(lines));
  const std::vector<std::string> expected_start = {
      "#separator:tab", "#html:true", "#notetype:Basic", "#guid column:1", "#tags column:4"};
  std::istringstream read(text);
  std::vector<std::string> got;
  for (std::string line; std::getline(read, line);) got.push_back(line);
  ASSERT_EQ(got.size(), 7U);
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 5), expected_start);
  EXPECT_TRUE(got[5].ends_with("\tapple\tりんご\tmarked vantro::level-3")) << got[5];
  EXPECT_TRUE(
      got[6].ends_with("\tx &quot;y&quot;\ta&lt;b &amp; c<br>≒<!--Shift-JIS:note=8790-->"
                       "\tvantro::level-5"))
      << got[6];
  // The same card gets the same guid at every export, another card another.
  EXPECT_EQ(export_for_anki(deck_of(lines)), text);
  EXPECT_NE(got[5].substr(0, got[5].find('\t')), got[6].substr(0, got[6].find('\t')));

  // Back as the notes come from Anki: everything but the reviews and their times.
  const ImportResult back = import_deck(text, {});
  ASSERT_TRUE(back.errors.empty()) << back.errors.at(0).text;
  EXPECT_EQ(back.deck, card_line("M[1]T[  1]L[3]D[ 8000]", "", "りんご", "apple") +
                           "M[2]T[  1]L[5]D[ 8000][\x87\x90][" + test::cp932("a<b & c") +
                           "][x \"y\"]\r\n");
}

TEST(OutsideFormats, TheMnemosyneExportLeavesOutWhatMnemosyneRefuses) {
  const std::string lines =
      card_line(kNewCard, "（名）", "りんご", "apple") + card_line(kNewCard, "", "", "no meaning") +
      card_line(kNewCard, "note", "語", "") + card_line(kNewCard, "", "<b>", "tag & more");
  const MnemosyneExport exported = export_for_mnemosyne(deck_of(lines));
  EXPECT_EQ(exported.cards, 2);
  EXPECT_EQ(exported.left_out, 2);
  EXPECT_EQ(exported.text, "apple\t\tりんご\t（名）\ntag &amp; more\t\t&lt;b&gt;\t\n");
}

TEST(OutsideFormats, TheFormulaGuardIsUndoneExactly) {
  struct Case {
    const char* cell;
    const char* guarded;
  };
  const Case cases[] = {
      {"=HYPERLINK(\"http://e.xx/\"&B2,\"see\")", "'=HYPERLINK(\"http://e.xx/\"&B2,\"see\")"},
      {"+1", "'+1"},
      {"-ish", "'-ish"},
      {"@home", "'@home"},
      {"'=x", "''=x"},
      {"''", "'''"},
      {"'quoted", "'quoted"},
      {"'", "'"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formula_guarded(c.cell), c.guarded) << c.cell;
    EXPECT_EQ(formula_unguarded(c.guarded), c.cell) << c.cell;
  }
  // A whole table through the guard and back.
  const std::string lines =
      card_line(kNewCard, "'=x", "=1+1", "-5") + card_line(kNewCard, "", "a", "b");
  const HistoryReading deck = deck_of(lines);
  ImportOptions guarded;
  guarded.formula_guard = true;
  for (const Format format : {Format::tsv, Format::csv}) {
    const std::string text = export_deck(deck, format, true);
    EXPECT_NE(text.find("'=1+1"), std::string::npos);
    EXPECT_EQ(import_deck(text, guarded).deck, lines);
  }
}

}  // namespace
}  // namespace vantro::deck
