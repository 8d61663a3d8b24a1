#include "games/answer_log.h"

#include "run/context.h"

namespace vantro {

void log_game_answer(Context& ctx, std::string_view game, const HeaderRecord& before,
                     const HeaderRecord& after, const AnswerWait& wait, bool correct,
                     std::int64_t now) {
  CardChange change;
  change.before = before;
  change.after = after;
  change.where = game;
  change.result = correct ? "right" : wait.answer == Answer::timed_out ? "timeout" : "wrong";
  change.seconds = static_cast<int>(now - wait.started);
  change.at = now;
  ctx.review_log.record(change);
}

void flush_answer_log(Context& ctx) {
  if (!ctx.review_log.pending()) return;
  ctx.console.present();
  ctx.review_log.flush();
}

}  // namespace vantro
