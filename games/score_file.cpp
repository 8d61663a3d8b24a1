#include "games/score_file.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "cards/failure_report.h"
#include "console/text.h"
#include "games/score_record.h"
#include "platform/files.h"
#include "run/context.h"

namespace vantro {

namespace {

// Without its score file the game still runs: the user learns why no table is kept.
constexpr std::string_view kCannotCreate = "    【  成績ファイル %s を作れませんでした。 】";
constexpr std::string_view kCannotUse = "    【  成績ファイル %s は使えません。 】";
constexpr std::string_view kGoOnWithout =
    "        ゲームはそのまま始めます。成績は、ゲームの終わりにもう一度記録を試みます。";
constexpr std::string_view kGoOnKept =
    "        ゲームはそのまま始めます。このファイルには成績を書き込みません。";

constexpr std::string_view kCannotWrite = "    【  成績ファイル %s に書き込めませんでした。 】";
constexpr std::string_view kNotRecorded =
    "        成績ファイルは元のままです。この回の成績は記録されませんでした。";

void report(Context& ctx, std::string_view heading, int error, std::string_view consequence) {
  report_failure(ctx.console, {format_text(sjis(heading), ctx.deck_files.score.c_str()),
                               reason_line(error), sjis(consequence)});
}

}  // namespace

std::filesystem::path score_file_path(const Context& ctx) {
  return resolve_fixed_name(ctx.current_dir, ctx.deck_files.score);
}

ScoreFileRead read_score_file(Context& ctx) {
  const DataFile file = read_data_file(ctx.machine.files(), score_file_path(ctx), kScoreFileLimit);
  switch (file.status) {
    case DataFile::Status::missing:
      return {false, 0, {}};
    case DataFile::Status::unreadable:
      return {true, file.error, {}};
    case DataFile::Status::ok:
    case DataFile::Status::too_large:
      break;
  }
  // Whatever the file holds is used as found, however short or long.
  const std::size_t used = std::min(file.bytes.size(), kScoreRecordSize);
  std::copy_n(file.bytes.begin(), used, ctx.score_record.begin());
  // A file too large to be read whole shows its first bytes, but it is never replaced.
  if (file.status == DataFile::Status::too_large) return {true, kFileWrongSize, {}};
  return {true, 0, file.bytes.substr(used)};
}

void read_score_record(Context& ctx) { (void)read_score_file(ctx); }

int write_score_record(Context& ctx, std::string_view tail) {
  std::string bytes(ctx.score_record.data(), ctx.score_record.size());
  bytes += tail;
  return write_file_atomically(ctx.machine.files(), score_file_path(ctx), bytes);
}

bool save_score_record(Context& ctx, const ScoreFileRead& found) {
  if (found.refusal != 0) {
    report(ctx, kCannotUse, found.refusal, kNotRecorded);
    return false;
  }
  const int error = write_score_record(ctx, found.tail);
  if (file_written(error)) return true;
  report(ctx, kCannotWrite, error, kNotRecorded);
  return false;
}

bool ensure_score_file(Context& ctx) {
  const ScoreFileRead found = read_score_file(ctx);
  if (found.exists) {
    if (found.refusal == 0) return true;
    report(ctx, kCannotUse, found.refusal, kGoOnKept);
    return false;
  }
  ctx.score_record = new_score_record(ctx.machine.calendar_seconds());
  const int error = write_score_record(ctx);
  if (file_written(error)) return true;
  report(ctx, kCannotCreate, error, kGoOnWithout);
  return false;
}

std::int32_t high_score(const Context& ctx) { return read_entry(ctx.score_record, 0).score; }

}  // namespace vantro
