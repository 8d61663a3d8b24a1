#include "card_format/read_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/sjis.h"

namespace vantro {
namespace {

struct Call {
  int returned;
  std::string stored;
};

// Every call read_line makes on `input` with `size`, up to and including the one returning 0.
std::vector<Call> read_all(const std::string& input, int size) {
  std::string copy = input;
  std::FILE* stream =
      copy.empty() ? std::fopen("/dev/null", "rb") : fmemopen(copy.data(), copy.size(), "rb");
  std::vector<Call> calls;
  std::vector<char> buffer(static_cast<std::size_t>(size) + 8, '\x7f');
  for (int guard = 0; guard < 100; ++guard) {
    const int got = read_line(buffer.data(), size, stream);
    calls.push_back({got, std::string(buffer.data())});
    if (got == 0) break;
  }
  std::fclose(stream);
  return calls;
}

struct Case {
  const char* name;
  std::string input;
  int size;
  std::vector<Call> expected;
};

TEST(ReadLine, ReadsLinesAsTheOldReaderDid) {
  const std::string hundred(100, 'x');
  const std::vector<Case> cases = {
      {"three letters and CR LF", "abc\r\n", 80, {{4, "abc"}, {0, ""}}},
      {"a lone line feed", "\n", 80, {{1, ""}, {0, ""}}},
      {"end of stream", "", 80, {{0, ""}}},
      {"no final line feed", "abc", 80, {{4, "abc"}, {0, ""}}},
      {"control characters dropped",
       "a\tb\x01"
       "c\r\n",
       80,
       {{4, "abc"}, {0, ""}}},
      {"100-byte line cut at 78",
       hundred + "\n",
       80,
       {{79, std::string(78, 'x')}, {23, std::string(22, 'x')}, {0, ""}}},
      {"two-byte character with ] as second byte", "\x83]a\n", 80, {{4, "\x83]a"}, {0, ""}}},
      {"two-byte character with [ as second byte", "\x81[\n", 80, {{3, "\x81["}, {0, ""}}},
      {"lead byte swallows the line feed", "ab\x82\nnext\n", 80, {{9, "ab\x82\nnext"}, {0, ""}}},
      {"two-byte character straddles the limit",
       "abcd\x82\xa0z\n",
       7,
       {{7, "abcd\x82\xa0"}, {2, "z"}, {0, ""}}},
      {"two-byte character just inside the limit",
       "abc\x82\xa0z\n",
       7,
       {{6, "abc\x82\xa0"}, {2, "z"}, {0, ""}}},
      {"lead byte cut off by the end of the file", "ab\x82", 80, {{3, "ab"}, {0, ""}}},
      {"lone lead byte at the end of the file", "\x82", 80, {{0, ""}}},
      {"DEL and high single bytes kept", "\x7f\xa1\n", 80, {{3, "\x7f\xa1"}, {0, ""}}},
  };
  // Regression: a lead byte before CR LF took the CR, and the line feed then ended the line,
  // where the same file with LF endings has the lead byte meet the line feed. CR LF is one line
  // feed, as in a file read in text mode: either ending reads the same lines.
  const auto with_cr_lf = [](std::string text) {
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
      text.insert(at, 1, '\r');
    }
    return text;
  };
  for (const Case& c : cases) {
    for (const std::string& input : {c.input, with_cr_lf(c.input)}) {
      const std::vector<Call> calls = read_all(input, c.size);
      ASSERT_EQ(calls.size(), c.expected.size()) << c.name;
      for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].returned, c.expected[i].returned) << c.name << " call " << i;
        EXPECT_EQ(calls[i].stored, c.expected[i].stored) << c.name << " call " << i;
      }
    }
  }
  // A CR that no line feed follows is a control character, and dropped.
  EXPECT_EQ(read_all("a\rb\n", 80)[0].stored, "ab");
}

TEST(ReadLine, NeverWritesPastTheBuffer) {
  std::string input = "a" + std::string(300, '\x82');
  std::FILE* stream = fmemopen(input.data(), input.size(), "rb");
  char buffer[12];
  std::memset(buffer, 'G', sizeof buffer);
  // "a", three characters, then a fourth that straddles the limit: nine bytes and the NUL.
  EXPECT_EQ(read_line(buffer, 10, stream), 10);
  EXPECT_EQ(buffer[9], '\0');
  EXPECT_EQ(buffer[10], 'G');
  std::fclose(stream);
}

TEST(ReadWholeLine, KeepsLongLinesWholeAndNeverJoinsLines) {
  struct WholeCase {
    const char* name;
    std::string input;
    std::vector<std::string> lines;
  };
  const std::string long_line = std::string(300, 'y') + "\x83]" + std::string(100, 'z');
  const std::vector<WholeCase> cases = {
      {"CR LF lines", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"last line without line feed", "ab\ncd", {"ab", "cd"}},
      {"blank lines kept as empty lines", "\r\n\nx\n", {"", "", "x"}},
      {"over-long line read whole", long_line + "\r\n", {long_line}},
      {"lead byte before the line feed dropped", "ab\x82\nnext\n", {"ab", "next"}},
      // Regression: the lead byte took the CR of CR LF, and a raw CR went into the card.
      {"lead byte before CR LF dropped", "ab\x82\r\nnext\n", {"ab", "next"}},
      {"lead byte before a lone CR dropped", "ab\x82\rnext\n", {"ab", "next"}},
      {"lead byte at the end of the file dropped", "ab\x82", {"ab"}},
      {"control characters dropped",
       "\ta\x1b"
       "b\n",
       {"ab"}},
      {"a lone CR ends a line", "ab\rcd\r", {"ab", "cd"}},
      {"CR CR LF: a line, then an empty one", "ab\r\r\ncd", {"ab", "", "cd"}},
  };
  for (const WholeCase& c : cases) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (read_whole_line(c.input, at, line)) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << c.name;
  }
}

// A history file (and every text file read whole) reads the same lines with CR LF as with LF
// endings, a lead byte at the end of a line among them.
TEST(ReadWholeLine, EitherEndingReadsTheSameLines) {
  for (const std::string& lf : {std::string("M[1]T[1]L[1]D[9000][a][b][c\x82\nnext\n"),
                                std::string("\x82\n\x82\xa0\n\n\x83]\n"), std::string("x\n\n")}) {
    std::string cr_lf;
    for (const char c : lf) cr_lf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::vector<std::string> from_lf;
    std::vector<std::string> from_cr_lf;
    std::string line;
    for (std::size_t at = 0; read_whole_line(lf, at, line);) from_lf.push_back(line);
    for (std::size_t at = 0; read_whole_line(cr_lf, at, line);) from_cr_lf.push_back(line);
    EXPECT_EQ(from_cr_lf, from_lf) << testing::PrintToString(lf);
    for (const std::string& read : from_cr_lf) EXPECT_EQ(read.find('\r'), std::string::npos);
  }
}

// The line as reading it a byte at a time gives it, by the rules read_whole_line states.
std::string byte_by_byte_line(std::string_view bytes, std::size_t& at) {
  std::string line;
  while (at < bytes.size()) {
    const char c = bytes[at++];
    if (c == '\n') break;
    if (c == '\r') {
      if (at < bytes.size() && bytes[at] == '\n') ++at;
      break;
    }
    if (is_sjis_lead_byte(c)) {
      if (at >= bytes.size() || bytes[at] == '\n' || bytes[at] == '\r') continue;
      line += c;
      line += bytes[at++];
    } else if (static_cast<unsigned char>(c) >= 0x20) {
      line += c;
    }
  }
  return line;
}

// Whole lines are taken a range at a time; any mix of text, lead bytes, control characters and
// line ends must read as it does byte by byte.
TEST(ReadWholeLine, RangesReadAsBytesOneByOne) {
  const std::string alphabet =
      std::string("ab \r\n\t\x1b\x7f\x82\xa0\x9f\xe0\xfc\x80\xff", 15) + std::string(1, '\0');
  std::mt19937 random(37);
  for (int round = 0; round < 500; ++round) {
    std::string bytes;
    const int length = std::uniform_int_distribution<int>(0, 60)(random);
    for (int i = 0; i < length; ++i) {
      bytes += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    }
    std::size_t at = 0;
    std::size_t expected_at = 0;
    std::string line;
    while (read_whole_line(bytes, at, line)) {
      ASSERT_EQ(line, byte_by_byte_line(bytes, expected_at)) << round;
      ASSERT_EQ(at, expected_at) << round;
    }
    ASSERT_EQ(expected_at, bytes.size()) << round;
  }
}

}  // namespace
}  // namespace vantro
