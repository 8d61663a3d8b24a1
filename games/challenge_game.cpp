#include "games/challenge_game.h"

#include <array>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>

#include "card_format/permute.h"
#include "cards/failure_report.h"
#include "console/console.h"
#include "console/sound_effects.h"
#include "console/text.h"
#include "games/answer_keys.h"
#include "games/answer_log.h"
#include "games/answer_wait.h"
#include "games/challenge_panel.h"
#include "games/challenge_rules.h"
#include "games/challenge_screens.h"
#include "games/choices.h"
#include "games/question_lines.h"
#include "games/score_table.h"
#include "records/date_stamp.h"
#include "records/work_files.h"
#include "run/context.h"
#include "study/status_line.h"

namespace vantro {

namespace {

constexpr std::string_view kTitle =
    " **********************　ルミナレクサス チャレンジゲーム　*********************\n";
constexpr std::string_view kGameOver = "<<<<<<<<<<<  ＧＡＭＥ ＯＶＥＲ  >>>>>>>>>>>\n";
constexpr std::string_view kHitAnyKey = "               Hit any key !             ";
constexpr std::string_view kGameStopped =
    "        ゲームを終わります。それまでの成績は成績表に送ります。";

constexpr int kQuestionRow = 5;
constexpr int kGameOverColumn = 18;
// A failing work file is told under the notice of a correct answer.
constexpr int kReportRow = 13;

class ChallengeGame {
 public:
  ChallengeGame(Context& ctx, int n, std::int32_t high_score)
      : ctx_(ctx), console_(ctx.console), n_(n), high_score_(high_score) {}

  // Questions from the resume position at the context's time limit, until game over, ESC or
  // a work file that fails; returns the score.
  std::int32_t play();

 private:
  struct Question {
    HeaderRecord header;
    Choices choices;
    int q = 0;  // the byte width the question is centred by
  };

  // Steps 1 to 8 of a question: false when the game is over or a card cannot be read.
  bool begin_question(Question& question);
  void show_question(const Question& question);
  bool settle(Question& question, const AnswerWait& wait);
  void game_over();
  bool report(const FileStatus& status);

  Context& ctx_;
  Console& console_;
  int n_;
  RankClock clock_;
  std::int64_t game_start_ = 0;
  std::int32_t elapsed_ = 0;
  int penalty_ = 0;
  std::int32_t bonus_ = 0;
  std::int32_t score_ = 0;
  std::int32_t high_score_;
  int position_ = 0;
  int card_position_ = 0;
  std::array<std::uint16_t, 5> permutation_{0, 1, 2, 3, 4};
};

std::int32_t ChallengeGame::play() {
  position_ = ctx_.settings.resume_position;
  if (position_ < 0 || position_ >= n_) position_ = 0;
  clock_.starting_rank = clock_.time_limit = ctx_.time_limit;
  game_start_ = clock_.counted_from = ctx_.machine.calendar_seconds();
  Question question;
  for (;;) {
    if (!begin_question(question)) break;
    show_question(question);
    flush_answer_log(ctx_);
    const AnswerWait wait = wait_for_answer(ctx_, clock_.time_limit, false);
    if (wait.answer == Answer::quit) {
      ctx_.settings.resume_position = static_cast<std::int16_t>(position_);
      break;
    }
    if (!settle(question, wait)) break;
  }
  ctx_.review_log.flush();
  ctx_.time_limit = static_cast<std::int16_t>(clock_.time_limit);
  return score_;
}

bool ChallengeGame::begin_question(Question& question) {
  const std::int64_t now = ctx_.machine.calendar_seconds();
  elapsed_ = static_cast<std::int32_t>(now - game_start_);
  clock_.escalate(now);
  ctx_.random.seed(run_time_seed(now, ctx_.settings.start_time));
  permute_randomly(permutation_, ctx_.random);

  console_.flush_keys();
  card_position_ = position_;
  if (FileStatus status = ctx_.work->read_header(position_, question.header); !status.ok()) {
    return report(status);
  }
  if (FileStatus status =
          read_choices(*ctx_.work, question.header.card_number, permutation_, question.choices);
      !status.ok()) {
    return report(status);
  }
  question.q = question_width(question.choices.own);

  console_.cursor_home();
  console_.print(sjis(kTitle));
  print_status_line(ctx_, card_position_, n_ - 1, question.header);
  print_challenge_panel(console_,
                        {clock_.time_limit, penalty_, bonus_, elapsed_, high_score_, score_});
  if (penalty_ >= kGameOverPenalty) {
    flush_answer_log(ctx_);
    game_over();
    return false;
  }
  return true;
}

void ChallengeGame::show_question(const Question& question) {
  vantro::show_question(console_, question.choices, answer_layout(ctx_), clock_.time_limit);
}

bool ChallengeGame::settle(Question& question, const AnswerWait& wait) {
  console_.flush_keys();
  const HeaderRecord before = question.header;
  const bool correct = wait.answer == Answer::picked && wait.picked == permutation_[0] + 1;
  const bool sound = ctx_.settings.game_sound_switch != 0;
  const std::int64_t now = ctx_.machine.calendar_seconds();
  if (correct) {
    if (sound) chime(console_);
    bonus_ += points_for(clock_.time_limit);
    score_ += bonus_;
    clock_.answered_correctly(now);
  } else {
    bonus_ = 0;
    penalty_ +=
        wait.answer == Answer::timed_out ? kTimeoutPenalty : wrong_key_penalty(clock_.time_limit);
    question.header.marker = kMarked;
  }

  // Written back as the drill writes a card it leaves; its level stays.
  question.header.date_stamp = date_stamp_at(ctx_.machine.calendar_seconds());
  question.header.review_count = static_cast<std::uint16_t>(question.header.review_count + 1);
  if (FileStatus status = ctx_.work->write_header(card_position_, question.header); !status.ok()) {
    return report(status);
  }
  log_game_answer(ctx_, "challenge", before, question.header, wait, correct, now);
  position_ = position_ + 1 >= n_ ? 0 : position_ + 1;

  show_answer(ctx_, permutation_, question.q, correct, PauseFrom::answer,
              item_text(question.choices.own.item3));
  return true;
}

void ChallengeGame::game_over() {
  if (ctx_.settings.game_sound_switch != 0) fanfare(console_);
  console_.locate(kQuestionRow, kGameOverColumn);
  console_.clear_to_eol();
  console_.print(sjis(kGameOver));
  console_.clear_to_eol();
  console_.locate(kQuestionRow + 1, kGameOverColumn);
  console_.print(sjis(kHitAnyKey));
  console_.get_key();
  // The next game or drill starts with the question that was not asked.
  ctx_.settings.resume_position = static_cast<std::int16_t>(position_);
}

// A work file that fails ends the game as ESC does; the next game starts at that card.
bool ChallengeGame::report(const FileStatus& status) {
  std::vector<std::string> lines = work_file_failure_lines(status);
  lines.push_back(sjis(kGameStopped));
  console_.locate(kReportRow, 1);
  report_failure(console_, lines);
  ctx_.settings.resume_position = static_cast<std::int16_t>(position_);
  return false;
}

}  // namespace

void challenge_game(Context& ctx, int n) {
  if (!ctx.work || n <= 0) return;
  Console& console = ctx.console;
  ensure_score_file(ctx);
  console.clear_screen();
  read_score_record(ctx);
  ChallengeGame game(ctx, n, high_score(ctx));
  if (!challenge_rank_screen(ctx)) return;
  console.clear_screen();
  if (!question_range_screen(ctx, n)) return;
  if (ctx.settings.ibm_video_flag) start_signal(console);
  console.clear_screen();
  const std::int32_t score = game.play();
  console.clear_screen();
  score_table(ctx, score, ctx.machine.calendar_seconds());
}

}  // namespace vantro
