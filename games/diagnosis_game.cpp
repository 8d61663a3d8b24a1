#include "games/diagnosis_game.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card_format/permute.h"
#include "cards/failure_report.h"
#include "console/console.h"
#include "console/sound_effects.h"
#include "console/text.h"
#include "games/answer_keys.h"
#include "games/answer_log.h"
#include "games/answer_wait.h"
#include "games/choices.h"
#include "games/countdown.h"
#include "games/diagnosis_panel.h"
#include "games/diagnosis_rules.h"
#include "games/diagnosis_screens.h"
#include "games/question_lines.h"
#include "records/date_stamp.h"
#include "records/work_files.h"
#include "run/context.h"
#include "study/centring_indent.h"
#include "study/status_line.h"

namespace vantro {

namespace {

constexpr std::string_view kTitle =
    " ************************ 　英単語力　自己診断ゲーム　*************************\n";
constexpr std::string_view kPaused = "[ ＰＡＵＳＥ ]\n";
constexpr std::string_view kGameStopped =
    "        診断を終わります。それまでに答えた問題で判定します。";

constexpr int kStatusRow = 2;
constexpr int kCountdownRow = 11;
// A failing work file is told from the row of the notice of a correct answer on.
constexpr int kReportRow = 12;
constexpr int kLastRow = 25;

class DiagnosisGame {
 public:
  DiagnosisGame(Context& ctx, int n, int time_limit)
      : ctx_(ctx),
        console_(ctx.console),
        n_(n),
        time_limit_(time_limit),
        points_(starting_points(time_limit)) {}

  // Questions from deck position 0 until every card was asked, the points ran out or ESC;
  // then the result.
  void play();

 private:
  // The top of a turn: the card at the next position (or the last one written, once the deck
  // is through), the status line and the panel. False when a card cannot be read.
  bool begin_turn();
  bool decided() const { return quit_ || points_ < 1; }
  // The wait for an answer, and any pauses in it.
  AnswerWait answer_wait();
  void pause();
  // Sets the card's level, marker, stamp and review count and writes it back at once; false
  // when that fails, and then the question does not count.
  bool settle(const AnswerWait& wait);
  void report(const FileStatus& status);
  void end_of_game();

  Context& ctx_;
  Console& console_;
  int n_;
  int time_limit_;
  int points_;
  DiagnosisCounts counts_;
  bool quit_ = false;
  std::array<std::uint16_t, 5> permutation_{0, 1, 2, 3, 4};
  HeaderRecord header_;
  Choices choices_;
  int width_ = 0;  // the byte width the question is centred by
};

void DiagnosisGame::play() {
  for (;;) {
    if (!begin_turn() || decided()) break;
    show_question(console_, choices_, answer_layout(ctx_), time_limit_);
    flush_answer_log(ctx_);
    const AnswerWait wait = answer_wait();
    console_.flush_keys();
    // ESC: the question on screen neither counts nor is written.
    if (wait.answer == Answer::quit) {
      quit_ = true;
      continue;
    }
    const bool correct = wait.answer == Answer::picked && wait.picked == permutation_[0] + 1;
    if (!settle(wait)) break;
    if (counts_.asked >= n_) quit_ = true;
    show_answer(ctx_, permutation_, width_, correct, PauseFrom::notice,
                item_text(choices_.own.item3));
  }
  end_of_game();
}

bool DiagnosisGame::begin_turn() {
  const std::int64_t now = ctx_.machine.calendar_seconds();
  ctx_.random.seed(run_time_seed(now, ctx_.settings.start_time));
  permute_randomly(permutation_, ctx_.random);
  console_.flush_keys();

  const int position = counts_.asked;
  // Past the last card the status line shows it as just written.
  if (position < n_) {
    if (FileStatus status = ctx_.work->read_header(position, header_); !status.ok()) {
      report(status);
      return false;
    }
  }
  // Once the game is decided this turn only shows where it ended.
  if (!decided()) {
    if (FileStatus status = read_choices(*ctx_.work, header_.card_number, permutation_, choices_);
        !status.ok()) {
      report(status);
      return false;
    }
    width_ = question_width(choices_.own);
  }

  console_.cursor_home();
  console_.print(sjis(kTitle));
  console_.locate(kStatusRow, 1);
  print_status_line(ctx_, position, n_ - 1, header_);
  print_diagnosis_panel(console_, {time_limit_, rate(counts_.correct, counts_.asked),
                                   rate(counts_.fast, counts_.asked), points_});
  return true;
}

AnswerWait DiagnosisGame::answer_wait() {
  for (;;) {
    const AnswerWait wait = wait_for_answer(ctx_, time_limit_, true);
    if (wait.answer != Answer::paused) return wait;
    pause();
  }
}

// Nothing but R goes on; the whole time limit then begins anew, and the answer time counts
// from the resumption, when the next wait begins.
void DiagnosisGame::pause() {
  console_.locate(kCountdownRow, 1);
  console_.clear_to_eol();
  centring_indent(console_, width_);
  console_.print(sjis(kPaused));
  console_.flush_keys();
  for (;;) {
    if (!console_.key_waiting()) {
      ctx_.machine.idle();
      continue;
    }
    const int key = console_.read_key();
    if (key == 'R' || key == 'r') break;
  }
  draw_countdown(console_, width_, time_limit_);
}

bool DiagnosisGame::settle(const AnswerWait& wait) {
  const std::int64_t now = ctx_.machine.calendar_seconds();
  const std::int64_t seconds = now - wait.started;
  DiagnosisCounts counts = counts_;
  int points = points_;
  HeaderRecord card = header_;
  if (wait.answer == Answer::picked && wait.picked == permutation_[0] + 1) {
    if (ctx_.settings.game_sound_switch != 0) chime(console_);
    ++counts.correct;
    if (seconds <= kFastAnswerSeconds) ++counts.fast;
    card.level = level_after_correct(seconds);
  } else if (wait.answer == Answer::picked) {
    points = deduct(points, wrong_answer_deduction(time_limit_));
    card.marker = kMarked;
    card.level = level_after_wrong(card.level);
  } else {
    ++counts.withheld;
    points = deduct(points, time_out_deduction(time_limit_));
    card.marker = kMarked;
    card.level = level_after_time_out(card.level);
  }
  card.date_stamp = date_stamp_at(now);
  card.review_count = static_cast<std::uint16_t>(card.review_count + 1);
  if (FileStatus status = ctx_.work->write_header(counts_.asked, card); !status.ok()) {
    report(status);
    return false;
  }
  log_game_answer(ctx_, "diagnosis", header_, card, wait,
                  wait.answer == Answer::picked && wait.picked == permutation_[0] + 1, now);
  ++counts.asked;
  counts_ = counts;
  points_ = points;
  header_ = card;
  return true;
}

// A work file that fails ends the game; what was settled before it is judged.
void DiagnosisGame::report(const FileStatus& status) {
  std::vector<std::string> lines = work_file_failure_lines(status);
  lines.push_back(sjis(kGameStopped));
  console_.locate(kReportRow, 1);
  report_failure(console_, lines);
  for (int row = kReportRow; row <= kLastRow; ++row) {
    console_.locate(row, 1);
    console_.clear_to_eol();
  }
}

void DiagnosisGame::end_of_game() {
  ctx_.review_log.flush();
  if (ctx_.settings.game_sound_switch != 0) fanfare(console_);
  if (counts_.asked > 0) show_diagnosis_result(ctx_, counts_);
  console_.clear_screen();
}

}  // namespace

void diagnosis_game(Context& ctx, int n) {
  if (!ctx.work || n <= 0) return;
  ctx.console.clear_screen();
  const std::optional<int> time_limit = diagnosis_rank_screen(ctx);
  if (!time_limit) return;
  ctx.console.clear_screen();
  DiagnosisGame(ctx, n, *time_limit).play();
}

}  // namespace vantro
