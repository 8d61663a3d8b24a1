#pragma once
// The learning history of a deck as text for a terminal: bars, a calendar and two lists, in
// 256-colour cells where the terminal shows them and in plain characters where not.

#include <string>
#include <string_view>

#include "card_format/history_rules.h"
#include "deck_tool/stats/deck_stats.h"

namespace vantro::deck {

enum class ColourChoice { automatic, always, never };

// Whether the text is coloured: always, never, or on a terminal whose TERM (or COLORTERM)
// tells of 256 colours, unless NO_COLOR is set.
bool use_colour(ColourChoice choice, bool is_terminal, const char* term, const char* colorterm,
                const char* no_color);

std::string stats_text(const DeckStats& stats, const HistoryReading& deck,
                       std::string_view deck_name, bool colour);

// What the text and the picture share: when a card was last seen, and the names of the
// groups of review counts ("3-4"), the spans of unseen cards ("a week") and the months.
std::string last_seen(const HeaderRecord& header, const CivilDate& today);
std::string review_group_name(const ReviewGroup& group);
std::string_view unseen_span_name(std::size_t span);
std::string_view month_name(int month);
// A day of the time studied ("Sun 12-20"), and that time ("12:05", minutes and seconds).
std::string study_day_name(const CivilDate& date);
std::string study_time_name(int seconds);

}  // namespace vantro::deck
