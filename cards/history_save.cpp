#include "cards/history_save.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card_format/deck_check.h"
#include "card_format/history_line.h"
#include "card_format/history_rules.h"
#include "cards/failure_report.h"
#include "cards/log_shortfall_report.h"
#include "cards/progress_marks.h"
#include "cards/saved_beside.h"
#include "console/text.h"
#include "platform/files.h"
#include "records/work_files.h"
#include "run/context.h"

namespace vantro {

namespace {

constexpr std::string_view kUpdating =
    "    *-------  [ %s ]を更新中です。 しばらくお待ち下さい。-------*\n";
constexpr int kProgressSteps = 38;

// The user must learn that nothing was saved, why, and that nothing was lost either.
constexpr std::string_view kCannotWrite = "    【  データファイル %s に書き込めませんでした。 】";
constexpr std::string_view kWorkKept =
    "        学習の記録は作業ファイルに残っています。原因を取り除いてから、";
constexpr std::string_view kSaveAgain =
    "        もう一度終了または別のデータファイルを選択すると保存されます。";

// A deck that is not whole cannot be saved again later: the message says what stays.
constexpr std::string_view kNotWhole =
    "    【  作業ファイルが壊れているため、%s には書き込みませんでした。 】";
constexpr std::string_view kOldFileKept =
    "        %s は元のまま残っています。この回の学習の記録は保存できません。";

struct ProblemText {
  DeckProblem::Kind kind;
  std::string_view text;  // formatted with the deck position, card number and value
};

constexpr ProblemText kProblemTexts[] = {
    {DeckProblem::Kind::card_number, "        %d 番目の記録が、ないカード番号 %d を指しています。"},
    {DeckProblem::Kind::repeated_card, "        %d 番目の記録のカード番号 %d は、既に出ています。"},
    {DeckProblem::Kind::level, "        %d 番目の記録（カード番号 %d）のレベルが %d です。"},
    {DeckProblem::Kind::marker, "        %d 番目の記録（カード番号 %d）のマーカーが %d です。"},
    {DeckProblem::Kind::item, "        %d 番目の記録（カード番号 %d）の第 %d 項目が壊れています。"},
};

constexpr std::string_view kWrongSize =
    "        作業ファイル %s の大きさが %d 枚分ではありません。";
constexpr std::string_view kTextsChanged =
    "        作業ファイル %s の文字が、読み込んだときと違っています。";

// Another program has written the history file since the load: its work stays, and so does
// this session's, in a file of its own.
constexpr std::string_view kChangedOnDisk =
    "    【  データファイル %s は、読み込んだ後で書き換えられています。 】";
constexpr std::string_view kKeptBoth =
    "        書き換えた内容を残すため、この回の学習の記録は別の名前で保存しました。";
constexpr std::string_view kSavedAs = "        保存したファイル: %s";
// The two copies each hold half of the study: the user learns the command that joins them.
constexpr std::string_view kMergeHint =
    "        二つを一つにするには、このフォルダで次のように入力して下さい。";
constexpr std::string_view kMergeCommand = "    vantro-deck merge %s %s -o %s";
constexpr std::string_view kCannotSaveBeside = "        %s に保存できませんでした。";
// The file is written, but the disk may not keep it through a power cut: the user is told, and
// the work files stay until the next deck's are made.
constexpr std::string_view kWrittenNotSynced =
    "    【  データファイル %s は書き込みましたが、未確定です。 】";
constexpr std::string_view kMayBeUndone =
    "        停電などがあると、この回の学習の記録が失われることがあります。";
constexpr std::string_view kCannotCheck =
    "    【  データファイル %s を読めないため、書き込みませんでした。 】";

std::string problem_line(const DeckProblem& problem) {
  for (const ProblemText& text : kProblemTexts) {
    if (text.kind == problem.kind) {
      return format_text(sjis(text.text), problem.position + 1, problem.card_number, problem.value);
    }
  }
  return {};
}

SaveOutcome failed(Context& ctx, std::vector<std::string> lines) {
  lines.push_back(sjis(kWorkKept));
  lines.push_back(sjis(kSaveAgain));
  report_failure(ctx.console, lines);
  return SaveOutcome::failed;
}

// The deck's life ends: its work files go, and its history file is free for other programs.
void end_deck(Context& ctx) {
  if (ctx.work) ctx.work->remove();
  ctx.work.reset();
  ctx.history_lock.reset();
  ctx.review_log = ReviewLog{};
}

// The deck is safe on the disk: what its review log lacks of the session is kept for the
// message, which follows the save's own lines, if any.
std::vector<std::string> end_saved_deck(Context& ctx, const std::string& saved_as,
                                        const std::string& loaded) {
  const LogShortfall shortfall = ctx.review_log.shortfall();
  end_deck(ctx);
  if (!shortfall.any()) return {};
  ctx.log_shortfall = shortfall;
  return log_shortfall_lines(shortfall, saved_as, loaded);
}

// The deck is given up: its work files go, the history file stays as it was.
SaveOutcome not_whole(Context& ctx, const std::string& detail) {
  const std::string& name = ctx.deck_files.history;
  end_deck(ctx);
  report_failure(ctx.console, {format_text(sjis(kNotWhole), name.c_str()), detail,
                               format_text(sjis(kOldFileKept), name.c_str())});
  return SaveOutcome::not_whole;
}

// What the history file on disk is now, beside what the load read.
enum class OnDisk { as_loaded, missing, changed, unreadable };

OnDisk history_on_disk(Context& ctx, const std::filesystem::path& path, int& error) {
  const DataFile file = read_data_file(ctx.machine.files(), path, kHistoryFileLimit);
  error = file.error;
  switch (file.status) {
    case DataFile::Status::ok:
      return file.identity == ctx.history_identity ? OnDisk::as_loaded : OnDisk::changed;
    case DataFile::Status::missing:
      return OnDisk::missing;
    case DataFile::Status::too_large:
      return OnDisk::changed;
    case DataFile::Status::unreadable:
      // Something that is no file now has the name; an error says nothing of what the file holds.
      return error == EISDIR || error == kNotRegularFile ? OnDisk::changed : OnDisk::unreadable;
  }
  return OnDisk::unreadable;
}

// The deck into a new file beside the history file, which another program has changed.
SaveOutcome save_beside_history(Context& ctx, const std::filesystem::path& path,
                                const std::string& bytes) {
  const std::string& name = ctx.deck_files.history;
  const SavedBeside saved = save_beside(
      ctx.machine.files(), path, ctx.machine.local_time(ctx.machine.calendar_seconds()), bytes);
  const std::string beside = saved.path.filename().string();
  if (!file_written(saved.error)) {
    return failed(ctx,
                  {format_text(sjis(kChangedOnDisk), name.c_str()),
                   format_text(sjis(kCannotSaveBeside), beside.c_str()), reason_line(saved.error)});
  }
  // The deck is safe before the user is asked to read about it.
  ctx.review_log.saved_elsewhere(saved.path);
  const std::vector<std::string> log_lines = end_saved_deck(ctx, beside, name);
  ctx.saved_beside = beside;
  std::vector<std::string> lines = {
      format_text(sjis(kChangedOnDisk), name.c_str()), sjis(kKeptBoth),
      format_text(sjis(kSavedAs), beside.c_str()), sjis(kMergeHint),
      format_text(sjis(kMergeCommand), name.c_str(), beside.c_str(), name.c_str())};
  lines.insert(lines.end(), log_lines.begin(), log_lines.end());
  report_failure(ctx.console, lines);
  return SaveOutcome::saved_beside;
}

// The deck's bytes into its history file, or beside it when another program has changed it.
SaveOutcome write_history(Context& ctx, const std::string& bytes) {
  const std::string& name = ctx.deck_files.history;
  // Written over only when it is still the file loaded: nothing another program wrote into it
  // since is undone.
  const std::filesystem::path path = resolve_fixed_name(ctx.current_dir, name);
  int error = 0;
  Replace replace = Replace::existing;
  switch (history_on_disk(ctx, path, error)) {
    case OnDisk::as_loaded:
      break;
    case OnDisk::missing:
      // Nobody's work is there; but a file that appears meanwhile is kept.
      replace = Replace::never;
      break;
    case OnDisk::changed:
      return save_beside_history(ctx, path, bytes);
    case OnDisk::unreadable:
      return failed(ctx, {format_text(sjis(kCannotCheck), name.c_str()), reason_line(error)});
  }
  // Every change reaches the log before the history file holds it, so that a save cut short
  // is brought back at the next load, and one that got through is not applied again.
  ctx.review_log.flush();
  error = write_file_atomically(ctx.machine.files(), path, bytes, replace);
  if (error == EEXIST && replace == Replace::never) return save_beside_history(ctx, path, bytes);
  if (error == kNotSynced) {
    ctx.saved_not_synced = true;  // before the message waits: a signal may end that wait
    ctx.review_log.saved();
    // The work files stay: they are all a power cut would leave of the session.
    ctx.work.reset();
    std::vector<std::string> report = {format_text(sjis(kWrittenNotSynced), name.c_str()),
                                       sjis(kMayBeUndone)};
    const std::vector<std::string> log_lines = end_saved_deck(ctx, name, {});
    report.insert(report.end(), log_lines.begin(), log_lines.end());
    report_failure(ctx.console, report);
    return SaveOutcome::saved;
  }
  if (error != 0) {
    return failed(ctx, {format_text(sjis(kCannotWrite), name.c_str()), reason_line(error)});
  }
  ctx.review_log.saved();
  if (const std::vector<std::string> log_lines = end_saved_deck(ctx, name, {});
      !log_lines.empty()) {
    report_failure(ctx.console, log_lines);
  }
  return SaveOutcome::saved;
}

}  // namespace

SaveOutcome save_history(Context& ctx, int n) {
  Console& console = ctx.console;
  const std::string& name = ctx.deck_files.history;
  console.printf(sjis(kUpdating), name.c_str());
  console.present();
  ctx.log_shortfall.reset();
  ctx.saved_not_synced = false;
  if (!ctx.work) return SaveOutcome::failed;
  WorkFiles& work = *ctx.work;

  std::vector<HeaderRecord> headers;
  std::vector<TextRecord> texts;
  bool texts_changed = false;
  for (const FileStatus& status : {work.read_headers(headers), work.read_texts(texts)}) {
    if (status.ok()) continue;
    if (status.error == kFileWrongSize) {
      return not_whole(ctx, format_text(sjis(kWrongSize), status.path.filename().c_str(), n));
    }
    // The records were read; what is wrong with them is told below.
    if (status.error == kFileChanged) {
      texts_changed = true;
      continue;
    }
    return failed(ctx, work_file_failure_lines(status));
  }
  if (const std::optional<DeckProblem> problem = find_deck_problem(headers, texts)) {
    return not_whole(ctx, problem_line(*problem));
  }
  if (texts_changed) {
    return not_whole(ctx, format_text(sjis(kTextsChanged), ctx.work_files.text.filename().c_str()));
  }

  // Each card goes to the line of its card number, whatever the deck order.
  std::vector<std::string> lines(headers.size());
  ProgressMarks marks(console, n, kProgressSteps);
  for (std::size_t i = 0; i < headers.size(); ++i) {
    const HeaderRecord& header = headers[i];
    lines[header.card_number] = format_history_line(header, texts[header.card_number]);
    marks.after(static_cast<int>(i));
  }
  std::string bytes;
  for (const std::string& line : lines) bytes += line;

  return write_history(ctx, bytes);
}

}  // namespace vantro
