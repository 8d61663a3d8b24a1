#pragma once
// The statistics of a deck that has a review log: every answer counts on the calendar, not only
// each card's last review, and the log tells what the history file cannot.

#include "deck_tool/log/deck_log.h"
#include "deck_tool/stats/deck_stats.h"

namespace vantro::deck {

// Fills `stats.answers` from the log, and counts the log's answers a day on the calendar that
// `stats` spans; an answer counts on the local date it was given.
void add_answer_stats(DeckStats& stats, const DeckLog& log);

}  // namespace vantro::deck
