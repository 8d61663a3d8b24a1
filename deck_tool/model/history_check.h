#pragma once
// What the drill programs' load finds in a history file, in words, line by line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card_format/history_rules.h"
#include "deck_tool/model/problem.h"
#include "platform/files.h"

namespace vantro::deck {

// Why a file read for a deck is none before its lines are looked at: missing, unreadable or
// far too large.
std::optional<std::string> data_file_problem(const DataFile& file);

// Each finding of `reading` (read from `bytes`), with what a line that loses text loses; and
// a deck with no cards, which the drill programs do not load either.
std::vector<Problem> describe_history(std::string_view bytes, const HistoryReading& reading);

// What `check` tells of a deck: the findings of describe_history and, in line order among them,
// each card with neither English nor Japanese, which the drill programs load and show blank.
std::vector<Problem> describe_deck(std::string_view bytes, const HistoryReading& reading);

// Whether a card of these Japanese and English items has nothing to show: both hold nothing
// but spaces. Such a card is never written by an import, and check tells of one in a deck.
bool is_blank_card(std::string_view item2, std::string_view item3);

}  // namespace vantro::deck
