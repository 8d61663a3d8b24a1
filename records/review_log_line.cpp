#include "records/review_log_line.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace vantro {

namespace {

constexpr std::string_view kHeaderColumns[] = {"version", "deck"};
constexpr std::string_view kCardColumns[] = {"card", "line", "item1", "item2", "item3", "how"};
constexpr std::string_view kRemovedColumns[] = {"card"};
constexpr std::string_view kChangeColumns[] = {
    "session",     "sequence",     "time",        "card",        "where",      "flip",
    "result",      "level_before", "level_after", "mark_before", "mark_after", "count_before",
    "count_after", "stamp_before", "stamp_after", "seconds"};
constexpr std::string_view kEndColumns[] = {"session", "time"};
constexpr std::string_view kElsewhereColumns[] = {"session", "time", "file"};

struct KindColumns {
  LogKind kind;
  std::string_view name;
  std::span<const std::string_view> columns;
};

constexpr KindColumns kKinds[] = {
    {LogKind::header, kReviewLogFormat, kHeaderColumns},
    {LogKind::card, "card", kCardColumns},
    {LogKind::removed, "removed", kRemovedColumns},
    {LogKind::answer, "answer", kChangeColumns},
    {LogKind::change, "change", kChangeColumns},
    {LogKind::saved, "saved", kEndColumns},
    {LogKind::discarded, "discarded", kEndColumns},
    {LogKind::elsewhere, "elsewhere", kElsewhereColumns},
};

constexpr char kNone = '-';

std::uint32_t line_check(std::string_view bytes) {
  std::uint32_t hash = 2166136261U;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619U;
  }
  return hash;
}

// Builds a line field by field.
class LineWriter {
 public:
  explicit LineWriter(std::string_view kind) : text_(kind) {}
  // A text of ours or a file name: nothing in it may end a field or a line.
  void text(std::string_view value) {
    text_ += '\t';
    if (value.empty()) {
      text_ += kNone;
      return;
    }
    for (const char c : value) text_ += (c == '\t' || c == '\n' || c == '\r') ? '?' : c;
  }
  void number(std::uint64_t value) {
    text_ += '\t';
    text_ += std::to_string(value);
  }
  void hex(std::uint64_t value) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
    text_ += '\t';
    text_ += digits;
  }
  std::string finish() {
    char check[10];
    std::snprintf(check, sizeof check, "\t%08x", line_check(text_));
    return text_ + check + '\n';
  }

 private:
  std::string text_;
};

std::vector<std::string_view> split_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

template <typename Number>
bool read_number(std::string_view field, Number& value, int base = 10) {
  const char* end = field.data() + field.size();
  const auto [at, error] = std::from_chars(field.data(), field.data() + field.size(), value, base);
  return error == std::errc{} && at == end && !field.empty();
}

// "-" stands for a field not given.
std::string_view read_text(std::string_view field) {
  return field.size() == 1 && field[0] == kNone ? std::string_view{} : field;
}

bool read_history(std::span<const std::string_view> f, CardHistory& before, CardHistory& after) {
  return read_number(f[0], before.level) && read_number(f[1], after.level) &&
         read_number(f[2], before.marker) && read_number(f[3], after.marker) &&
         read_number(f[4], before.review_count) && read_number(f[5], after.review_count) &&
         read_number(f[6], before.date_stamp) && read_number(f[7], after.date_stamp);
}

bool read_fields(LogLine& out, std::span<const std::string_view> f) {
  switch (out.kind) {
    case LogKind::header:
      out.deck = f[1];
      return read_number(f[0], out.version) && !out.deck.empty();
    case LogKind::card:
      out.how = f[5];
      for (std::size_t i = 0; i < 3; ++i) {
        if (!read_number(f[2 + i], out.fingerprint.items[i], 16)) return false;
      }
      return read_number(f[0], out.card) && read_number(f[1], out.line);
    case LogKind::removed:
      return read_number(f[0], out.card);
    case LogKind::answer:
    case LogKind::change:
      out.session = f[0];
      out.time = f[2];
      out.where = read_text(f[4]);
      out.flip = read_text(f[5]);
      out.result = read_text(f[6]);
      if (read_text(f[15]).empty()) {
        out.seconds = -1;
      } else if (!read_number(f[15], out.seconds)) {
        return false;
      }
      return read_number(f[1], out.sequence) && read_number(f[3], out.card) &&
             read_history(f.subspan(7, 8), out.before, out.after);
    case LogKind::elsewhere:
      out.file = f[2];
      [[fallthrough]];
    case LogKind::saved:
    case LogKind::discarded:
      out.session = f[0];
      out.time = f[1];
      return !out.session.empty();
  }
  return false;
}

}  // namespace

std::string_view log_kind_name(LogKind kind) {
  for (const KindColumns& entry : kKinds) {
    if (entry.kind == kind) return entry.name;
  }
  return {};
}

std::span<const std::string_view> log_columns(LogKind kind) {
  for (const KindColumns& entry : kKinds) {
    if (entry.kind == kind) return entry.columns;
  }
  return {};
}

std::string format_log_line(const LogLine& line) {
  LineWriter out(log_kind_name(line.kind));
  switch (line.kind) {
    case LogKind::header:
      out.number(static_cast<std::uint64_t>(line.version));
      out.text(line.deck);
      break;
    case LogKind::card:
      out.number(line.card);
      out.number(static_cast<std::uint64_t>(line.line));
      for (const std::uint64_t item : line.fingerprint.items) out.hex(item);
      out.text(line.how);
      break;
    case LogKind::removed:
      out.number(line.card);
      break;
    case LogKind::answer:
    case LogKind::change:
      out.text(line.session);
      out.number(line.sequence);
      out.text(line.time);
      out.number(line.card);
      out.text(line.where);
      out.text(line.flip);
      out.text(line.result);
      for (const auto& [before, after] : {std::pair{line.before.level, line.after.level},
                                          std::pair{line.before.marker, line.after.marker}}) {
        out.number(before);
        out.number(after);
      }
      out.number(line.before.review_count);
      out.number(line.after.review_count);
      out.number(line.before.date_stamp);
      out.number(line.after.date_stamp);
      if (line.seconds < 0) {
        out.text({});
      } else {
        out.number(static_cast<std::uint64_t>(line.seconds));
      }
      break;
    case LogKind::saved:
    case LogKind::discarded:
    case LogKind::elsewhere:
      out.text(line.session);
      out.text(line.time);
      if (line.kind == LogKind::elsewhere) out.text(line.file);
      break;
  }
  return out.finish();
}

std::optional<LogLine> parse_log_line(std::string_view line) {
  const std::size_t last_tab = line.rfind('\t');
  if (last_tab == std::string_view::npos) return std::nullopt;
  std::uint32_t check = 0;
  const std::string_view check_field = line.substr(last_tab + 1);
  if (check_field.size() != 8 || !read_number(check_field, check, 16)) return std::nullopt;
  const std::string_view body = line.substr(0, last_tab);
  if (line_check(body) != check) return std::nullopt;

  const std::vector<std::string_view> fields = split_fields(body);
  for (const KindColumns& entry : kKinds) {
    if (entry.name != fields[0]) continue;
    if (fields.size() != entry.columns.size() + 1) return std::nullopt;
    LogLine out;
    out.kind = entry.kind;
    if (!read_fields(out, std::span(fields).subspan(1))) return std::nullopt;
    return out;
  }
  return std::nullopt;
}

std::string session_end_line(LogKind kind, std::string_view session, std::string_view time,
                             std::string_view file) {
  LogLine line;
  line.kind = kind;
  line.session = session;
  line.time = time;
  line.file = file;
  return format_log_line(line);
}

}  // namespace vantro
