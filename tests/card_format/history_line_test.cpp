#include "card_format/history_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vantro {
namespace {

struct ParseCase {
  const char* name;
  std::string line;
  std::uint8_t marker;
  std::uint16_t review_count;
  std::uint8_t level;
  std::uint32_t date_stamp;
  std::string item1, item2, item3;
};

TEST(ParseHistoryLine, ReadsAndCorrectsTheSevenFields) {
  const std::vector<ParseCase> cases = {
      {"new card typed by the user", "M[]T[]L[]D[][\x82\xe8\x82\xf1\x82\xb2][][apple]", 2, 1, 1,
       8000, "\x82\xe8\x82\xf1\x82\xb2", "", "apple"},
      {"out-of-range status fields", "M[0]T[0]L[7]D[100][a][b][c]", 2, 1, 1, 8000, "a", "b", "c"},
      {"leading blanks in numbers", "M[1]T[  12]L[6]D[32000][a][b][c]", 1, 12, 6, 32000, "a", "b",
       "c"},
      {"negative date stamp raised, not wrapped", "M[2]T[1]L[1]D[-25536][a][b][c]", 2, 1, 1, 8000,
       "a", "b", "c"},
      {"date stamp past 16 bits read in full", "M[2]T[1]L[1]D[300000][a][b][c]", 2, 1, 1, 300000,
       "a", "b", "c"},
      {"date stamp 7999 and 8000", "M[2]T[1]L[1]D[7999][a][b][c]", 2, 1, 1, 8000, "a", "b", "c"},
      {"review count cut to 16 bits", "M[2]T[65537]L[3]D[9000][a][b][c]", 2, 1, 3, 9000, "a", "b",
       "c"},
      {"review count wraps negative", "M[2]T[-1]L[3]D[9000][a][b][c]", 2, 65535, 3, 9000, "a", "b",
       "c"},
      {"marker and level cut to 8 bits", "M[257]T[5]L[262]D[9000][a][b][c]", 1, 5, 6, 9000, "a",
       "b", "c"},
      {"signs, blanks and trailing junk in numbers", "M[ +1x]T[ 7 8]L[-0]D[\t9001z][a][b][c]", 1, 7,
       1, 9001, "a", "b", "c"},
      {"non-numeric fields read as 0", "M[x]T[y]L[z]D[w][a][b][c]", 2, 1, 1, 8000, "a", "b", "c"},
      {"letters not required, text between fields skipped", "  [1] junk [2][3]xx[9000] [a] [b] [c]",
       1, 2, 3, 9000, "a", "b", "c"},
      {"two-byte character with ] inside an item", "M[1]T[1]L[1]D[9000][\x83]x][b][c]", 1, 1, 1,
       9000, "\x83]x", "b", "c"},
      {"two-byte character with [ before a field", "\x81[M[1]T[1]L[1]D[9000][a][b][c]", 1, 1, 1,
       9000, "a", "b", "c"},
      {"[ inside an item kept", "M[1]T[1]L[1]D[9000][a[b][c][d[]", 1, 1, 1, 9000, "a[b", "c", "d["},
      {"spaces inside items kept", "M[1]T[1]L[1]D[9000][ a ][  ][b ]", 1, 1, 1, 9000, " a ", "  ",
       "b "},
      {"fourth item ignored", "M[1]T[1]L[1]D[9000][a][b][c][d]", 1, 1, 1, 9000, "a", "b", "c"},
      {"last field without its ] runs to the end", "M[1]T[1]L[1]D[9000][a][b][c d", 1, 1, 1, 9000,
       "a", "b", "c d"},
      {"empty statuses and items", "M[]T[]L[]D[][][][]", 2, 1, 1, 8000, "", "", ""},
  };
  for (const ParseCase& c : cases) {
    const ParsedLine parsed = parse_history_line(c.line);
    ASSERT_EQ(parsed.kind, LineKind::card) << c.name;
    EXPECT_EQ(parsed.fields.marker, c.marker) << c.name;
    EXPECT_EQ(parsed.fields.review_count, c.review_count) << c.name;
    EXPECT_EQ(parsed.fields.level, c.level) << c.name;
    EXPECT_EQ(parsed.fields.date_stamp, c.date_stamp) << c.name;
    EXPECT_EQ(parsed.fields.item1, c.item1) << c.name;
    EXPECT_EQ(parsed.fields.item2, c.item2) << c.name;
    EXPECT_EQ(parsed.fields.item3, c.item3) << c.name;
  }
}

TEST(ParseHistoryLine, TellsBlankAndMalformedLines) {
  const std::vector<std::pair<std::string, LineKind>> cases = {
      {"", LineKind::blank},
      {"    ", LineKind::blank},
      {"M[]T[]L[]D[]", LineKind::malformed},
      {"M[]T[]L[]D[][a][b]", LineKind::malformed},
      {"M[]T[]L[]D[][a][b", LineKind::malformed},       // only the last field may lack its ]
      {"M[]T[]L[]D[][a][b\x83]", LineKind::malformed},  // that ] is a second byte
      {"M[]T[]L[]D[][a][b][\x83", LineKind::card},      // a trailing lead byte stays inside
      {"hello", LineKind::malformed},
      {"\x81\x40", LineKind::malformed},  // a full-width space is not blank
      {"M[]T[]L[]D[][a][b]\x81[c]", LineKind::malformed},
  };
  for (const auto& [line, kind] : cases) {
    EXPECT_EQ(parse_history_line(line).kind, kind) << line;
  }
}

TEST(ClipCopy, KeepsTwoByteCharactersWhole) {
  struct ClipCase {
    const char* name;
    std::string source;
    std::size_t limit;
    std::string expected;
  };
  const std::string ka = "\x82\xa9";  // one two-byte character
  const std::vector<ClipCase> cases = {
      {"short text copied", "apple", 30, "apple"},
      {"35 bytes keep 30", std::string(35, 'x'), 30, std::string(30, 'x')},
      {"lead byte at byte 30 dropped", std::string(29, 'x') + ka + "yyyy", 30,
       std::string(29, 'x')},
      {"character ending at byte 30 kept", std::string(28, 'x') + ka + "yyy", 30,
       std::string(28, 'x') + ka},
      {"all two-byte characters, even limit", ka + ka + ka, 4, ka + ka},
      {"stops at a NUL", std::string("ab\0cd", 5), 30, "ab"},
      {"lead byte before a NUL dropped", std::string("ab\x82\0", 4), 30, "ab"},
      {"dangling lead byte at the end dropped", "ab\x82", 30, "ab"},
      {"second byte ] kept with its lead", "\x83]", 30, "\x83]"},
      {"empty", "", 30, ""},
  };
  for (const ClipCase& c : cases) {
    char out[64];
    std::memset(out, 'G', sizeof out);
    clip_copy(c.source, c.limit, out);
    EXPECT_EQ(std::string(out), c.expected) << c.name;
    EXPECT_LE(std::string(out).size(), c.limit) << c.name;
  }
}

TEST(FormatHistoryLine, WritesTheSavedForm) {
  struct FormatCase {
    HeaderRecord header;
    std::string expected;
  };
  TextRecord text;
  clip_copy("a", text.item1);
  clip_copy("b", text.item2);
  clip_copy("c", text.item3);
  const std::vector<FormatCase> cases = {
      {{0, 8000, 1, 1, kNotMarked}, "M[2]T[  1]L[1]D[ 8000][a][b][c]\r\n"},
      {{0, 32000, 12, 4, kNotMarked}, "M[2]T[ 12]L[4]D[32000][a][b][c]\r\n"},
      {{0, 40000, 7, 3, kMarked}, "M[1]T[  7]L[3]D[40000][a][b][c]\r\n"},
      {{0, 321456, 65535, 6, kMarked}, "M[1]T[65535]L[6]D[321456][a][b][c]\r\n"},
      {{0, 8000, 1, 1, 0}, "M[2]T[  1]L[1]D[ 8000][a][b][c]\r\n"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(format_history_line(c.header, text), c.expected);
  }
}

TEST(HistoryLine, WhatIsWrittenReadsBackTheSame) {
  HeaderRecord header{3, 321456, 999, 5, kMarked};
  TextRecord text;
  clip_copy("\x83]\x81[ [x ", text.item1);
  clip_copy(std::string(40, 'q'), text.item2);
  clip_copy("\x82\xa9\x82\xa9 end", text.item3);
  std::string line = format_history_line(header, text);
  line.resize(line.size() - 2);  // the reader drops the CR LF
  const ParsedLine parsed = parse_history_line(line);
  ASSERT_EQ(parsed.kind, LineKind::card);
  HeaderRecord header2;
  TextRecord text2;
  fill_records(parsed.fields, 3, header2, text2);
  EXPECT_EQ(header2, header);
  EXPECT_EQ(format_history_line(header2, text2), format_history_line(header, text));
}

// What the save's check of a deck asks of an item: everything a load can make passes (a
// second byte that is "]", a CR or a control byte belongs to its character), and nothing
// that would come back changed does.
TEST(ItemFitsLine, AcceptsWhatALoadMakesAndNothingThatWouldChange) {
  struct Case {
    std::string item;
    bool fits;
  };
  const std::vector<Case> cases = {
      {"", true},
      {"apple", true},
      {std::string(30, 'x'), true},
      {std::string(31, 'x'), false},  // longer than the field
      {"\x83]\x81[", true},
      {"\x82\x01", true},
      {"\x82\rb", false},  // would end the line, as CR LF or a lone CR does
      {"\x82\x82\x82\x01", true},
      {"\x7F [x", true},
      {"a]b", false},      // would end the field
      {"a\tb", false},     // would be dropped
      {"a\x82", false},    // a lead byte would take the "]" after it
      {"\x82\nb", false},  // would end the line
      // Regression: a CR after a lead byte was kept as its trail, but it ends the line read back
      // (as CR LF or a lone CR), so the saved deck lost the rest of the card.
      {"\x82\rb", false},
      {"\x82\r\x82\x01", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(item_fits_line(c.item, kItem1Limit), c.fits) << c.item;
  }
}

}  // namespace
}  // namespace vantro
