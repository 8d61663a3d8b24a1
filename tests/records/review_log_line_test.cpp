// The review log's lines: every kind written and read back, and a line cut short or garbled
// anywhere is never read as a whole one.
#include "records/review_log_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantro {
namespace {

std::vector<LogLine> one_of_each_kind() {
  std::vector<LogLine> lines(8);
  lines[0].kind = LogKind::header;
  lines[0].version = 1;
  lines[0].deck = "0123456789abcdef0123456789abcdef";
  lines[1].kind = LogKind::card;
  lines[1].card = 17;
  lines[1].line = 4;
  lines[1].fingerprint = {{0xcbf29ce484222325ULL, 1, 0xffffffffffffffffULL}};
  lines[1].how = "edited";
  lines[2].kind = LogKind::removed;
  lines[2].card = 3;
  for (const LogKind kind : {LogKind::answer, LogKind::change}) {
    LogLine& line = lines[kind == LogKind::answer ? 3 : 4];
    line.kind = kind;
    line.session = "00ff00ff00ff00ff";
    line.sequence = 12;
    line.time = "2027-01-03T18:53:09+09:00";
    line.card = 4999;
    line.where = kind == LogKind::answer ? "drill-J" : "clear-marks";
    line.flip = kind == LogKind::answer ? "timed" : "";
    line.result = kind == LogKind::answer ? "back" : "";
    line.before = {2, 1, 65535, 4000000000U};
    line.after = {6, 2, 0, 8000};
    line.seconds = kind == LogKind::answer ? 0 : -1;
  }
  for (std::size_t i = 5; i < 8; ++i) {
    lines[i].kind = i == 5 ? LogKind::saved : i == 6 ? LogKind::discarded : LogKind::elsewhere;
    lines[i].session = "00ff00ff00ff00ff";
    lines[i].time = "1999-12-31T23:59:59-03:30";
    lines[i].file = i == 7 ? "VANTRO.HST.20261221-0935-2" : "";
  }
  return lines;
}

TEST(ReviewLogLine, EveryKindComesBackAsItWasWritten) {
  for (const LogLine& line : one_of_each_kind()) {
    const std::string text = format_log_line(line);
    ASSERT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\n'), text.size() - 1);
    // The fields read are views into the line.
    const std::string bare = text.substr(0, text.size() - 1);
    const std::optional<LogLine> read = parse_log_line(bare);
    ASSERT_TRUE(read) << text;
    EXPECT_EQ(read->kind, line.kind);
    EXPECT_EQ(format_log_line(*read), text);
    // One field a column, the kind before them and the check after.
    std::size_t tabs = 0;
    for (const char c : text) tabs += c == '\t';
    EXPECT_EQ(tabs, log_columns(line.kind).size() + 1) << text;
  }
}

TEST(ReviewLogLine, ALineCutShortOrChangedAnywhereIsNotRead) {
  for (const LogLine& line : one_of_each_kind()) {
    const std::string text = format_log_line(line);
    const std::string whole = text.substr(0, text.size() - 1);
    for (std::size_t length = 0; length < whole.size(); ++length) {
      EXPECT_FALSE(parse_log_line(whole.substr(0, length))) << whole.substr(0, length);
    }
    for (std::size_t at = 0; at < whole.size(); ++at) {
      std::string changed = whole;
      changed[at] = static_cast<char>(changed[at] ^ 0x01);
      EXPECT_FALSE(parse_log_line(changed)) << changed;
    }
  }
  EXPECT_FALSE(parse_log_line("answer\tnot\ta\tline"));
  EXPECT_FALSE(parse_log_line(""));
}

TEST(ReviewLogLine, NoTextCanBreakAFieldOrALine) {
  LogLine line;
  line.kind = LogKind::elsewhere;
  line.session = "s";
  line.time = "t";
  line.file = "a\tb\nc\rd";
  const std::string text = format_log_line(line);
  EXPECT_EQ(text.find('\n'), text.size() - 1);
  const std::string bare = text.substr(0, text.size() - 1);
  const std::optional<LogLine> read = parse_log_line(bare);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->file, "a?b?c?d");
}

}  // namespace
}  // namespace vantro
