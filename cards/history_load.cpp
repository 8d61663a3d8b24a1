#include "cards/history_load.h"

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card_format/history_rules.h"
#include "cards/failure_report.h"
#include "cards/missing_file_listing.h"
#include "console/shutdown.h"
#include "console/text.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "records/deck_lock.h"
#include "records/work_files.h"
#include "run/context.h"

namespace vantro {

namespace {

constexpr std::string_view kReading =
    "    【  データファイル %s を読み込んで作業ファイルを生成中です。 】\n";
constexpr std::string_view kPleaseWait =
    "                      <<<< 　しばらくお待ち下さい  >>>>\n";
constexpr std::string_view kProgressMark = "→";

// Refusals name the file and the line, so the user can put the line right in an editor.
constexpr std::string_view kMalformedLine =
    "    【  データファイル %s の %d 行目は、カードの形になっていません。 】";
constexpr std::string_view kMalformedHint =
    "        M[ ]T[ ]L[ ]D[ ][第１項目][第２項目][第３項目] の形で書いて下さい。";
constexpr std::string_view kTooManyCards =
    "    【  データファイル %s は %d 行目で %d 枚を超えています。 】";
constexpr std::string_view kTooManyHint =
    "        １つのデータファイルに登録できるカードは %d 枚までです。";
constexpr std::string_view kTooLarge =
    "    【  データファイル %s は大きすぎます（%d Ｋバイトまで）。 】";
constexpr std::string_view kUtf8 = "    【  データファイル %s は UTF-8 で書かれています。 】";
constexpr std::string_view kUtf8Hint =
    "        Shift-JIS (CP932) に変換してから、もう一度選んで下さい。";
constexpr std::string_view kNoRoomOnDrive =
    "        ドライブ %c に %llu Ｋバイトの空き領域が必要です。";
constexpr std::string_view kNoRoomHere =
    "        現行ドライブに %llu Ｋバイトの空き領域が必要です。";
constexpr std::string_view kCannotRead = "    【  データファイル %s を読み込めませんでした。 】";
// Two programs on one deck would each save over the other's work.
constexpr std::string_view kInUse =
    "    【  データファイル %s は、もう一つのプログラムが使用中です。 】";
constexpr std::string_view kInUseHint =
    "        そちらで終了するか別のファイルを選んでから、もう一度選んで下さい。";
// Loaded all the same: the save still checks that nobody wrote the file meanwhile.
constexpr std::string_view kCannotLock =
    "    【  データファイル %s は、このディスクではロックできません。 】";
constexpr std::string_view kCannotLockHint =
    "        もう一つのプログラムが同時に使うことがあります。注意して下さい。";
constexpr std::string_view kNotLoaded =
    "        このファイルは読み込まずに、データファイルの選択に戻ります。";

// What the format cannot keep is dropped as it always was, but not behind the user's back.
constexpr std::string_view kLosesText =
    "    【  データファイル %s の %d 行は、一部の文字を保存できません。 】";
constexpr std::string_view kLosesTextWhere =
    "        最初は %d 行目です。項目の長さ（30・40・50バイト）を超えた部分と";
constexpr std::string_view kLosesTextWhat =
    "        ７つ目の ] より後ろの文字は、読み込むと失われます。";
constexpr std::string_view kLosesTextChoice =
    "        ( RET ) このまま読み込む       ( ESC ) データファイルの選択に戻る";

// What the review log gave back, and what of it could not be used.
constexpr std::string_view kBroughtBack =
    "    【  学習記録から、保存されなかった %d 枚の学習を復元しました。 】";
constexpr std::string_view kChangedSince =
    "        %d 枚は、データファイルが書き換えられていたので復元しませんでした。";
constexpr std::string_view kTornLine =
    "    【  学習記録 %s の切れた最後の行を読み飛ばしました。 】";
constexpr std::string_view kLogUnusable =
    "    【  学習記録 %s は使えません。学習は記録されません。 】";
constexpr std::string_view kNotALog = "        学習記録の形になっていません。";

std::vector<std::string> review_log_lines(const ReviewLog& log, const ReviewLogOpening& found) {
  const std::string name = log.path().filename().string();
  std::vector<std::string> lines;
  if (found.unusable != 0) {
    lines.push_back(format_text(sjis(kLogUnusable), name.c_str()));
    lines.push_back(found.unusable == kNotReviewLog ? sjis(kNotALog) : reason_line(found.unusable));
  }
  if (found.torn) lines.push_back(format_text(sjis(kTornLine), name.c_str()));
  if (found.recovery.brought_back > 0) {
    lines.push_back(format_text(sjis(kBroughtBack), found.recovery.brought_back));
  }
  if (found.recovery.changed_since > 0) {
    lines.push_back(format_text(sjis(kChangedSince), found.recovery.changed_since));
  }
  return lines;
}

void refuse(Context& ctx, std::vector<std::string> lines) {
  lines.push_back(sjis(kNotLoaded));
  report_failure(ctx.console, lines);
}

// Tells the user why the file is no deck, naming the line to put right in an editor.
void refuse_deck(Context& ctx, const HistoryFinding& refusal) {
  const std::string& name = ctx.deck_files.history;
  switch (refusal.kind) {
    case HistoryFinding::Kind::utf8:
      refuse(ctx, {format_text(sjis(kUtf8), name.c_str()), sjis(kUtf8Hint)});
      break;
    case HistoryFinding::Kind::malformed_line:
      refuse(ctx,
             {format_text(sjis(kMalformedLine), name.c_str(), refusal.line), sjis(kMalformedHint)});
      break;
    case HistoryFinding::Kind::too_many_cards:
      refuse(ctx, {format_text(sjis(kTooManyCards), name.c_str(), refusal.line, kMaxCards),
                   format_text(sjis(kTooManyHint), kMaxCards)});
      break;
    case HistoryFinding::Kind::loses_text:
      break;
  }
}

// RET loads the deck as the format keeps it; ESC goes back to the catalogue.
bool accept_lost_text(Context& ctx, int lines_losing_text, int first_line_losing_text) {
  Console& console = ctx.console;
  console.print("\n\n");
  console.printf(sjis(kLosesText), ctx.deck_files.history.c_str(), lines_losing_text);
  for (const std::string& line : {format_text(sjis(kLosesTextWhere), first_line_losing_text),
                                  sjis(kLosesTextWhat), sjis(kLosesTextChoice)}) {
    console.print("\n");
    console.print(line);
  }
  for (;;) {
    const int key = console.get_key();
    if (key == key::ret) return true;
    if (key == key::esc) return false;
  }
}

// A name that cannot be made into a fresh work file ends the program, as it always has; the
// message names the file where it really is.
[[noreturn]] void end_cannot_create(Context& ctx, const FileStatus& status) {
  ctx.console.clear_screen();
  end_with_message(ctx.console, cannot_open_message(status.path, status.error), 1);
}

std::string room_line(const Context& ctx, int n) {
  const unsigned long long kilobytes = (WorkFiles::room_needed(n) + 1023) / 1024;
  const int drive = ctx.work_files.drive;
  if (drive == 0) return format_text(sjis(kNoRoomHere), kilobytes);
  return format_text(sjis(kNoRoomOnDrive), 'A' + drive - 1, kilobytes);
}

// The deck into fresh work files, room for all of it reserved first; false when it could not
// be (the user has been told, and no work file is left).
bool make_work_files(Context& ctx, const std::vector<TextRecord>& texts,
                     const std::vector<HeaderRecord>& headers) {
  const int n = static_cast<int>(headers.size());
  FileStatus status;
  std::optional<WorkFiles> files =
      WorkFiles::create(ctx.machine.files(), ctx.work_files, ctx.current_dir, n, status);
  if (!files) {
    if (status.step == FileStatus::Step::create) end_cannot_create(ctx, status);
    std::vector<std::string> lines = work_file_failure_lines(status);
    // Free room is named only when room is what failed, not after an I/O error.
    if (status.error == ENOSPC || status.error == EDQUOT) lines.push_back(room_line(ctx, n));
    refuse(ctx, lines);
    return false;
  }
  status = files->write_cards(texts, headers);
  if (!status.ok()) {
    files->remove();
    refuse(ctx, work_file_failure_lines(status));
    return false;
  }
  ctx.work = std::move(files);
  return true;
}

void remove_leftover_work_files(Context& ctx) {
  for (const std::filesystem::path* name :
       {&ctx.work_files.text, &ctx.work_files.header, &ctx.work_files.scratch}) {
    ctx.machine.files().unlink(ctx.current_dir / *name);
  }
}

// The history file read through the descriptor locked, so that the deck loaded is the one no
// other program can write while it stays loaded.
DataFile read_locked_file(Context& ctx, const std::optional<DeckLock>& lock, int open_error) {
  if (lock) return read_open_data_file(ctx.machine.files(), lock->fd(), kHistoryFileLimit);
  return unopened_data_file(open_error);
}

}  // namespace

int load_history(Context& ctx) {
  Console& console = ctx.console;
  ctx.level_counts.fill(0);
  console.clear_screen();
  console.print_banner();

  const std::string& name = ctx.deck_files.history;
  std::optional<DeckLock> lock;
  int open_error = 0;
  const DeckLock::Result locked = DeckLock::take(
      ctx.machine.files(), resolve_fixed_name(ctx.current_dir, name), lock, open_error);
  if (locked == DeckLock::Result::busy) {
    refuse(ctx, {format_text(sjis(kInUse), name.c_str()), sjis(kInUseHint)});
    return 0;
  }
  const DataFile file = read_locked_file(ctx, lock, open_error);
  if (file.status == DataFile::Status::missing) {
    show_missing_file_listing(ctx);
    return 0;
  }

  console.printf(sjis(kReading), name.c_str());
  console.print(sjis(kPleaseWait));
  console.present();
  // Whatever the old work files held goes, as it always has, even when nothing is loaded.
  remove_leftover_work_files(ctx);
  switch (file.status) {
    case DataFile::Status::unreadable:
      refuse(ctx, {format_text(sjis(kCannotRead), name.c_str()), reason_line(file.error)});
      return 0;
    case DataFile::Status::too_large:
      refuse(ctx, {format_text(sjis(kTooLarge), name.c_str(),
                               static_cast<int>(kHistoryFileLimit / 1024))});
      return 0;
    case DataFile::Status::ok:
    case DataFile::Status::missing:
      break;
  }
  const HistoryReading deck = read_history(file.bytes, HistoryScan::until_refused);
  // One mark for every four cards read, the first for card 0.
  for (std::size_t n = 0; n < deck.headers.size(); n += 4) {
    console.print(sjis(kProgressMark));
    console.present();
  }
  if (const HistoryFinding* refusal = deck.refusal()) {
    refuse_deck(ctx, *refusal);
    return 0;
  }
  if (deck.headers.empty()) return 0;
  int lines_losing_text = 0;
  int first_line_losing_text = 0;
  for (const HistoryFinding& finding : deck.findings) {
    if (finding.kind == HistoryFinding::Kind::loses_text && lines_losing_text++ == 0) {
      first_line_losing_text = finding.line;
    }
  }
  if (lines_losing_text > 0 && !accept_lost_text(ctx, lines_losing_text, first_line_losing_text)) {
    return 0;
  }
  if (locked == DeckLock::Result::unusable) {
    report_failure(console, {format_text(sjis(kCannotLock), name.c_str()), reason_line(open_error),
                             sjis(kCannotLockHint)});
  }
  std::vector<HeaderRecord> headers = deck.headers;
  ReviewLogOpening found;
  ReviewLog log = ReviewLog::open(ctx.machine, resolve_fixed_name(ctx.current_dir, name),
                                  deck.texts, headers, found);
  if (const std::vector<std::string> lines = review_log_lines(log, found); !lines.empty()) {
    report_failure(console, lines);
  }
  if (!make_work_files(ctx, deck.texts, headers)) return 0;
  ctx.history_lock = std::move(lock);
  ctx.history_identity = file.identity;
  ctx.saved_beside.reset();
  ctx.log_shortfall.reset();
  ctx.saved_not_synced = false;
  ctx.review_log = std::move(log);
  for (const HeaderRecord& header : headers) ++ctx.level_counts[header.level - 1U];
  return static_cast<int>(headers.size());
}

}  // namespace vantro
