#include "deck_tool/delimited/table.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vantro::deck {
namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows fields_of(const TableReading& reading) {
  Rows out;
  for (const TableRow& row : reading.rows) out.push_back(row.fields);
  return out;
}

TEST(TableReader, ReadsFieldsAsRfc4180QuotesThem) {
  struct Case {
    const char* name;
    std::string text;
    char separator;
    Rows rows;
    std::vector<int> lines;
  };
  const std::vector<Case> cases = {
      {"LF", "a\tb\nc\td\n", '\t', {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"CR LF, no end on the last line", "a,b\r\nc,d", ',', {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"CR alone", "a,b\rc,d\r", ',', {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"empty fields", ",,\n\t", ',', {{"", "", ""}, {"\t"}}, {1, 2}},
      {"blank lines are no rows", "\n\r\na\n\n", ',', {{"a"}}, {3}},
      {"quoted separators of both kinds", "\"a,b\",\"c\td\"\n", ',', {{"a,b", "c\td"}}, {1}},
      {"doubled quotes", "\"say \"\"hi\"\"\"\t\"\"\n", '\t', {{"say \"hi\"", ""}}, {1}},
      {"line breaks inside quotes",
       "\"one\r\ntwo\nthree\"\tx\ny\tz\n",
       '\t',
       {{"one\r\ntwo\nthree", "x"}, {"y", "z"}},
       {1, 4}},
      {"a quote inside an unquoted field is text", "5\" disk,x\n", ',', {{"5\" disk", "x"}}, {1}},
      {"Shift-JIS bytes pass through",
       "\x83\x5C\x94\x5C\t\x82\xA0\n",
       '\t',
       {{"\x83\x5C\x94\x5C", "\x82\xA0"}},
       {1}},
  };
  for (const Case& c : cases) {
    const TableReading reading = read_table_rows(c.text, c.separator);
    EXPECT_FALSE(reading.error) << c.name;
    EXPECT_EQ(fields_of(reading), c.rows) << c.name;
    std::vector<int> lines;
    for (const TableRow& row : reading.rows) lines.push_back(row.line);
    EXPECT_EQ(lines, c.lines) << c.name;
  }
}

TEST(TableReader, NamesTheLineOfAQuoteGoneWrong) {
  struct Case {
    std::string text;
    int line;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a\tb\n\"never\nends\n", 2, "a quoted field has no closing quote"},
      {"a\n\"quoted\" then text\tb\n", 2, "text after the closing quote of a field"},
  };
  for (const Case& c : cases) {
    const TableReading reading = read_table_rows(c.text, '\t');
    ASSERT_TRUE(reading.error) << c.text;
    EXPECT_EQ(reading.error->line, c.line) << c.text;
    EXPECT_EQ(reading.error->text, c.message);
  }
}

TEST(TableReader, HeaderLinesAtTheTopSetTheSeparatorAndTheColumns) {
  const std::string text = "#separator:Comma\n#html:false\n#columns:English,Japanese\na,b\n";
  const TableHeaders headers = read_table_headers(text);
  EXPECT_EQ(headers.separator, "Comma");
  EXPECT_EQ(headers.columns, "English,Japanese");
  EXPECT_EQ(text.substr(headers.body), "a,b\n");
  EXPECT_EQ(headers.body_line, 4);
  EXPECT_EQ(separator_named("Tab"), '\t');
  EXPECT_EQ(separator_named(";"), ';');
  EXPECT_EQ(separator_named("space"), std::nullopt);
  EXPECT_EQ(read_table_headers("a\n#columns:x\n").columns, std::nullopt);
}

TEST(TableReader, HeaderLinesAsSpreadsheetsAndAnkiWriteThem) {
  // Saved back by a spreadsheet: every line padded with separators.
  const TableHeaders padded = read_table_headers(
      "#separator:tab\t\t\t\n#html:true\t\t\t\n#columns:English\tJapanese\t\t\na\tb\n");
  EXPECT_EQ(padded.separator, "tab");
  EXPECT_EQ(padded.html, true);
  EXPECT_EQ(padded.columns, "English\tJapanese");
  EXPECT_EQ(padded.padding, '\t');
  EXPECT_EQ(padded.body_line, 4);
  // A separator named by its character is no padding.
  EXPECT_EQ(read_table_headers("#separator:;\n").separator, ";");
  EXPECT_EQ(read_table_headers("#separator:;\n").padding, std::nullopt);

  const TableHeaders anki = read_table_headers(
      "tags:marked a\n#guid column:1\n#notetype column: 2\n#deck column:3\n#tags column:6\n"
      "#deck:Words\n#html:false\nrow\n");
  EXPECT_EQ(anki.tags, "marked a");
  EXPECT_EQ(anki.guid_column, 1);
  EXPECT_EQ(anki.notetype_column, 2);
  EXPECT_EQ(anki.deck_column, 3);
  EXPECT_EQ(anki.tags_column, 6);
  EXPECT_TRUE(anki.names_a_note_type);
  EXPECT_EQ(anki.html, false);
  EXPECT_EQ(anki.body_line, 8);
}

TEST(TableReader, CommentsAreNoRowsAnywhere) {
  const TableReading reading = read_table_rows("a\tb\n# a note\n\"#quoted\"\tc\n#\n", '\t');
  EXPECT_EQ(fields_of(reading), (Rows{{"a", "b"}, {"#quoted", "c"}}));
  EXPECT_EQ(reading.comments, (std::vector<int>{2, 4}));
}

TEST(TableReader, TheSeparatorOfRowsThatNoHeaderNames) {
  struct Case {
    const char* text;
    char separator;
  };
  const Case cases[] = {
      {"a\tb\nc\td\n", '\t'},
      {"a,b\nc,d\n", ','},
      {"English;Japanese\n\"bread, a loaf\";パン\n", ';'},  // commas in a field, not between
      {"a|b|c\nd|e|f\n", '|'},
      {"apple\tりんご\nbear\tくま\tnote\n", '\t'},  // rows of different widths: the first line's
      {"one word\nanother\n", '\t'},                // one column
  };
  for (const Case& c : cases) EXPECT_EQ(detect_separator(c.text), c.separator) << c.text;
}

TEST(TableWriter, QuotesOnlyWhatNeedsItAndReadsBackTheSame) {
  EXPECT_EQ(table_row({"plain", "a,b", "say \"hi\"", "#x"}, ',', "\r\n"),
            "plain,\"a,b\",\"say \"\"hi\"\"\",#x\r\n");
  EXPECT_EQ(table_row({"#1 hit", "a,b"}, '\t', "\n"), "\"#1 hit\"\ta,b\n");

  // Random fields of the characters that matter, written and read again.
  std::mt19937 random(15);
  const std::string alphabet = "ab\t,\"#\r\n \x82\xA0";
  for (const char separator : {'\t', ','}) {
    Rows rows;
    std::string text;
    for (int r = 0; r < 200; ++r) {
      std::vector<std::string> row;
      for (int f = 0; f < 3; ++f) {
        std::string field;
        for (int n = static_cast<int>(random() % 6); n > 0; --n) {
          field += alphabet[random() % alphabet.size()];
        }
        row.push_back(field);
      }
      // A row of one empty field is a blank line, which no reader takes for a row.
      row[0] += 'x';
      rows.push_back(row);
      text += table_row(row, separator, r % 2 ? "\n" : "\r\n");
    }
    const TableReading reading = read_table_rows(text, separator);
    ASSERT_FALSE(reading.error);
    EXPECT_EQ(fields_of(reading), rows);
  }
}

}  // namespace
}  // namespace vantro::deck
