#include "cards/history_save.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card_format/deck_check.h"
#include "card_format/history_line.h"
#include "cards/failure_report.h"
#include "cards/progress_marks.h"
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

// The deck is given up: its work files go, the history file stays as it was.
SaveOutcome not_whole(Context& ctx, const std::string& detail) {
  const std::string& name = ctx.deck_files.history;
  report_failure(ctx.console, {format_text(sjis(kNotWhole), name.c_str()), detail,
                               format_text(sjis(kOldFileKept), name.c_str())});
  ctx.work->remove();
  ctx.work.reset();
  return SaveOutcome::not_whole;
}

}  // namespace

SaveOutcome save_history(Context& ctx, int n) {
  Console& console = ctx.console;
  const std::string& name = ctx.deck_files.history;
  console.printf(sjis(kUpdating), name.c_str());
  console.present();
  if (!ctx.work) return SaveOutcome::failed;
  WorkFiles& work = *ctx.work;

  std::vector<HeaderRecord> headers;
  std::vector<TextRecord> texts;
  for (const FileStatus& status : {work.read_headers(headers), work.read_texts(texts)}) {
    if (status.ok()) continue;
    if (status.error == kFileWrongSize) {
      return not_whole(ctx, format_text(sjis(kWrongSize), status.path.filename().c_str(), n));
    }
    return failed(ctx, work_file_failure_lines(status));
  }
  if (const std::optional<DeckProblem> problem = find_deck_problem(headers, texts)) {
    return not_whole(ctx, problem_line(*problem));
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

  const int error =
      write_file_atomically(ctx.machine.files(), resolve_fixed_name(ctx.current_dir, name), bytes);
  if (error != 0) {
    return failed(ctx, {format_text(sjis(kCannotWrite), name.c_str()), reason_line(error)});
  }
  work.remove();
  ctx.work.reset();
  return SaveOutcome::saved;
}

}  // namespace vantro
