#include "cards/ordering_passes.h"

#include "cards/failure_report.h"
#include "cards/progress_marks.h"
#include "console/text.h"
#include "records/work_files.h"
#include "run/context.h"

namespace vantro {

namespace {

constexpr std::string_view kOrderKept = "        カードの並びは元のままです。";

bool report(Context& ctx, const FileStatus& status) {
  std::vector<std::string> lines = work_file_failure_lines(status);
  lines.push_back(sjis(kOrderKept));
  report_failure(ctx.console, lines);
  return false;
}

}  // namespace

std::optional<std::vector<HeaderRecord>> read_for_reordering(Context& ctx) {
  if (!ctx.work) return std::nullopt;
  std::vector<HeaderRecord> headers;
  if (const FileStatus status = ctx.work->read_headers(headers); !status.ok()) {
    report(ctx, status);
    return std::nullopt;
  }
  return headers;
}

bool commit_reordering(Context& ctx, const std::vector<HeaderRecord>& headers) {
  if (const FileStatus status = ctx.work->replace_headers(headers); !status.ok()) {
    return report(ctx, status);
  }
  return true;
}

void mark_pass(Console& console, int n, int steps, std::string_view mark_utf8) {
  ProgressMarks marks(console, n, steps, mark_utf8);
  for (int j = 0; j < n; ++j) marks.after(j);
}

LevelCounts count_levels(const std::vector<HeaderRecord>& headers) {
  LevelCounts counts{};
  for (const HeaderRecord& header : headers) {
    // A level outside 1..6 is not counted.
    if (header.level >= 1 && header.level <= counts.size()) ++counts[header.level - 1U];
  }
  return counts;
}

}  // namespace vantro
