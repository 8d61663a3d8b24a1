#pragma once
// Waiting for the answer to a game's question, the same in both games: a choice key answers,
// the countdown loses a mark each second, S turns the sound on or off.

#include <cstdint>

namespace vantro {

struct Context;

// How the wait for an answer ended.
enum class Answer { timed_out, picked, paused, quit };

struct AnswerWait {
  Answer answer = Answer::timed_out;
  int picked = 0;            // the choice (1..5), when one was picked
  std::int64_t started = 0;  // the calendar second the wait began
};

// Waits up to `seconds` from now for a choice key or ESC. P ends the wait as `paused` only
// when `can_pause`; the caller shows the pause and waits anew, with the whole time limit.
AnswerWait wait_for_answer(Context& ctx, int seconds, bool can_pause);

}  // namespace vantro
