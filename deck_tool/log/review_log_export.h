#pragma once
// The answers of a deck's review log as the standard review log of the FSRS optimizer, so that
// a learner can fit a modern scheduler to their own memory.

#include <string>

#include "deck_tool/log/deck_log.h"

namespace vantro::deck {

// CSV with a header row: card_id (the card's identity in the log), review_time (milliseconds
// since 1970-01-01 00:00 UTC), review_rating (1 Again to 4 Easy), review_state (1 learning,
// 2 review, 3 relearning) and review_duration (milliseconds the card was shown, or the
// answer's time in the games; 0 when the log has none), a row an answer, oldest first.
std::string export_review_log(const DeckLog& log);

}  // namespace vantro::deck
