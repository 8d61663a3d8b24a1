#pragma once
// The review log as a test reads it back: each change with its fields, and the lines of a kind.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/review_log.h"
#include "records/review_log_line.h"
#include "run/context.h"
#include "tests/support/scenario.h"

namespace vantro::test {

struct ChangeRow {
  std::string kind;  // answer or change
  std::string session;
  std::uint32_t sequence = 0;
  std::uint32_t card = 0;
  std::string where, flip, result;
  CardHistory before, after;
  int seconds = -1;
};

// The whole lines of the log (a torn last one left out), parsed.
inline std::vector<std::string> log_text_lines(const std::filesystem::path& log) {
  const std::string bytes = read_file(log);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

inline std::vector<ChangeRow> logged_changes(const std::filesystem::path& log) {
  std::vector<ChangeRow> rows;
  for (const std::string& text : log_text_lines(log)) {
    const std::optional<LogLine> line = parse_log_line(text);
    if (!line || (line->kind != LogKind::answer && line->kind != LogKind::change)) continue;
    rows.push_back({std::string(log_kind_name(line->kind)), std::string(line->session),
                    line->sequence, line->card, std::string(line->where), std::string(line->flip),
                    std::string(line->result), line->before, line->after, line->seconds});
  }
  return rows;
}

inline int logged_count(const std::filesystem::path& log, LogKind kind) {
  int count = 0;
  for (const std::string& text : log_text_lines(log)) {
    const std::optional<LogLine> line = parse_log_line(text);
    count += line && line->kind == kind;
  }
  return count;
}

// Gives a deck put straight into work files the review log a load would give it, beside a
// history file VANTRO.HST in the context's folder.
inline void attach_review_log(Context& ctx) {
  std::vector<TextRecord> texts;
  std::vector<HeaderRecord> headers;
  if (!ctx.work || !ctx.work->read_texts(texts).ok() || !ctx.work->read_headers(headers).ok()) {
    std::abort();
  }
  ReviewLogOpening found;
  ctx.review_log =
      ReviewLog::open(ctx.machine, ctx.current_dir / "VANTRO.HST", texts, headers, found);
}

}  // namespace vantro::test
