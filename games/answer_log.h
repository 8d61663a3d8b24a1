#pragma once
// The review log's side of both games: each question settled is one answer.

#include <cstdint>
#include <string_view>

#include "games/answer_wait.h"
#include "records/records.h"

namespace vantro {

struct Context;

// Records the answer to the card `before` became `after` by; the answer time runs from the
// start of the wait.
void log_game_answer(Context& ctx, std::string_view game, const HeaderRecord& before,
                     const HeaderRecord& after, const AnswerWait& wait, bool correct,
                     std::int64_t now);

// The answers recorded go to the disk once the next question is on the screen.
void flush_answer_log(Context& ctx);

}  // namespace vantro
