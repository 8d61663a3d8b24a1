#pragma once
// The keys that answer a game's question, shared by both games.

#include <optional>

#include "games/game_tables.h"

namespace vantro {

struct Context;

// The answer keys and choice labels of the edition in its HP100 mode.
const AnswerLayout& answer_layout(const Context& ctx);
// The same for a table and a mode.
const AnswerLayout& answer_layout(const GameTables& tables, int hp100_mode);

// The choice (1..5) a key picks, or nothing.
std::optional<int> choice_of_key(const AnswerLayout& layout, int key);

// The range screen's options in the edition's HP100 mode.
const RangeOptions& range_options(const Context& ctx);

}  // namespace vantro
