#include "games/answer_wait.h"

#include <optional>

#include "console/console.h"
#include "console/sound_effects.h"
#include "games/answer_keys.h"
#include "games/countdown.h"
#include "run/context.h"

namespace vantro {

AnswerWait wait_for_answer(Context& ctx, int seconds, bool can_pause) {
  Console& console = ctx.console;
  const AnswerLayout& layout = answer_layout(ctx);
  AnswerWait wait;
  wait.started = ctx.machine.calendar_seconds();
  std::int64_t last_seen = wait.started;
  for (;;) {
    const std::int64_t now = ctx.machine.calendar_seconds();
    if (now > last_seen) {
      erase_countdown_mark(console);
      last_seen = now;
    }
    if (now - wait.started >= seconds) {
      wait.answer = Answer::timed_out;
      return wait;
    }
    if (!console.key_waiting()) {
      ctx.machine.idle();
      continue;
    }
    const int key = console.read_key();
    if (key == 'S' || key == 's') {
      toggle_chirp(console);
      ctx.settings.game_sound_switch = ctx.settings.game_sound_switch == 0 ? 1 : 0;
    } else if (can_pause && (key == 'P' || key == 'p')) {
      wait.answer = Answer::paused;
      return wait;
    } else if (const std::optional<int> choice = choice_of_key(layout, key)) {
      wait.answer = Answer::picked;
      wait.picked = *choice;
      return wait;
    } else if (key == key::esc) {
      wait.answer = Answer::quit;
      return wait;
    }
  }
}

}  // namespace vantro
