#include "study/drill.h"

#include "cards/failure_report.h"
#include "console/speech.h"
#include "console/text.h"
#include "records/date_stamp.h"
#include "records/work_files.h"
#include "run/context.h"
#include "study/card_side.h"
#include "study/interval_rules.h"
#include "study/status_line.h"

namespace vantro {

namespace {

constexpr std::string_view kKeyHelp1 =
    " [ 1(未熟)～ 6 or SPC(熟知)][ RET--次 ][ BS-- 前 ][ TAB-- ﾏｰｸ ][ ESC -- 終了 ]\n";
// The flip interval goes into the blanks after 間隔.
constexpr std::string_view kKeyHelp2 =
    " [ P-- 一時停止 / R-- 再開 ][ (+)加速 ][ (-)減速 ][ (*)--手動 ][ 間隔     秒 ]\n";
constexpr std::string_view kLevelUpdated = "                  （ LEVEL %d ）として更新されました。";
constexpr std::string_view kDrillStopped =
    "        学習を終わります。それまでの学習の記録は作業ファイルに残っています。";

}  // namespace

Drill::Drill(Context& ctx, int n, bool j_direction) : ctx_(ctx), n_(n), j_direction_(j_direction) {
  // A resume position left over from a longer deck starts from the top.
  position_ = ctx.settings.resume_position;
  if (position_ < 0 || position_ >= n_) position_ = 0;
}

void Drill::run() {
  for (;;) {
    if (!show_card()) break;
    question_phase();
    ctx_.console.locate(7, 1);
    ctx_.console.clear_to_eol();
    if (j_direction_) {
      show_item3_side(ctx_.console, text_);
      say_english(ctx_.console, item_text(text_.item3));
    } else {
      show_item2_side(ctx_.console, text_);
    }
    const CardResult result = answer_phase();
    // A word still being said goes with its card.
    stop_saying(ctx_.console);
    // The card shown when the drill ends is not written: it was not graded.
    if (result == CardResult::end) break;
    if (!leave_card(result)) break;
  }
  ctx_.review_log.flush();
  ctx_.settings.resume_position = static_cast<std::int16_t>(position_);
  ctx_.console.clear_screen();
}

void Drill::report(const FileStatus& status) {
  std::vector<std::string> lines = work_file_failure_lines(status);
  lines.push_back(sjis(kDrillStopped));
  ctx_.console.locate(10, 1);
  report_failure(ctx_.console, lines);
}

bool Drill::show_card() {
  Console& console = ctx_.console;
  console.flush_keys();
  level_set_ = false;
  mark_shown_ = false;
  card_position_ = position_;
  FileStatus status = ctx_.work->read_header(card_position_, header_);
  if (status.ok()) status = ctx_.work->read_text(header_.card_number, text_);
  if (!status.ok()) {
    report(status);
    return false;
  }

  header_read_ = header_;
  console.cursor_home();
  print_status_line(ctx_, card_position_, n_ - 1, header_);
  review_count_read_ = header_.review_count;
  level_ = header_.level;

  // Looked up once: the rows are printed again on every card.
  static const std::string& kHelp1 = sjis(kKeyHelp1);
  static const std::string& kHelp2 = sjis(kKeyHelp2);
  console.locate(3, 1);
  console.print(kHelp1);
  console.locate(4, 1);
  console.print(kHelp2);
  show_flip_interval(ctx_);

  console.locate(5, 1);
  console.clear_to_eol();
  if (j_direction_) {
    show_item2_side(console, text_);
  } else {
    show_item3_side(console, text_);
    say_english(console, item_text(text_.item3));
  }
  flush_log();
  return true;
}

// The answer to the card before goes to the disk once this card is on the screen.
void Drill::flush_log() {
  if (!ctx_.review_log.pending()) return;
  ctx_.console.present();
  ctx_.review_log.flush();
}

void Drill::log_answer(CardResult result, std::int64_t now) {
  CardChange change;
  change.before = header_read_;
  change.after = header_;
  change.where = j_direction_ ? "drill-J" : "drill-E";
  change.flip = manual() ? "manual" : "timed";
  change.result = result == CardResult::previous ? "back" : "forward";
  change.seconds = static_cast<int>(now - shown_at_);
  change.at = now;
  ctx_.review_log.record(change);
}

bool Drill::leave_card(CardResult result) {
  const std::int64_t now = ctx_.machine.calendar_seconds();
  header_.date_stamp = date_stamp_at(now);
  header_.review_count = static_cast<std::uint16_t>(review_count_read_ + 1);
  header_.level = level_;
  if (const FileStatus status = ctx_.work->write_header(card_position_, header_); !status.ok()) {
    report(status);
    return false;
  }
  log_answer(result, now);

  if (result == CardResult::next) {
    ++position_;
    if (position_ >= n_) position_ = 0;
  } else {
    --position_;
    if (position_ < 0) position_ = n_ - 1;
  }

  Console& console = ctx_.console;
  if (level_set_) {
    console.locate(7, 1);
    console.clear_to_eol();
    console.printf(sjis(kLevelUpdated), static_cast<int>(level_));
    console.wait_seconds(1);
  }
  console.locate(7, 1);
  console.clear_to_eol();
  return true;
}

}  // namespace vantro
