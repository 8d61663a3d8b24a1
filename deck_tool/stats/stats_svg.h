#pragma once
// The learning history of a deck as one SVG picture: the same bars, calendar and lists as the
// text, for a browser.

#include <string>
#include <string_view>

#include "card_format/history_rules.h"
#include "deck_tool/stats/deck_stats.h"

namespace vantro::deck {

std::string stats_svg(const DeckStats& stats, const HistoryReading& deck,
                      std::string_view deck_name);

}  // namespace vantro::deck
