#pragma once
// What another program's scheduler makes of our answers: each answer's rating on the four-step
// scale of Anki and FSRS, the kind of review it was, and a millisecond of its own.

#include <cstdint>
#include <vector>

#include "deck_tool/log/deck_log.h"

namespace vantro::deck {

enum class Rating { again = 1, hard = 2, good = 3, easy = 4 };

// Games: a right answer is Good, a wrong or a late one Again. The drill: a card left at level 1
// is Again (one not yet learnt, whether a key set it there or kept it there), then one whose
// level went down is Hard, one whose level stayed is Good (the timer's flip with no key too),
// one whose level went up is Easy.
Rating answer_rating(const LoggedAnswer& answer);

enum class ReviewKind { learning, review, relearning };

// By card, oldest answer first: the answers on the day a card was first studied (its first
// logged answer found it never reviewed) are learning; on a later day, the answers after one
// rated Again on that same day are relearning; every other is a review. A card studied before
// its log began has no learning day. `answers` oldest first; the kinds in the same order.
std::vector<ReviewKind> review_kinds(const std::vector<LoggedAnswer>& answers);

// Each answer's time in milliseconds: the log keeps seconds, so answers within one second
// follow each other a millisecond apart, and none shares its millisecond.
std::vector<std::int64_t> answer_milliseconds(const std::vector<LoggedAnswer>& answers);

}  // namespace vantro::deck
