#pragma once
// What the user reads when a deck is saved and its review log lacks some of the session.

#include <string>
#include <string_view>
#include <vector>

#include "records/review_log.h"

namespace vantro {

// The lines (CP932) that say the deck is safe in `saved_as`, what the log lacks and why.
// `loaded` names the history file the deck was loaded from when the save went beside it: its
// next load may bring the session back when its log could not say where the session went.
std::vector<std::string> log_shortfall_lines(const LogShortfall& shortfall,
                                             std::string_view saved_as, std::string_view loaded);

// The same, in a sentence for the terminal once the screen is gone.
std::string log_shortfall_parting(const LogShortfall& shortfall);

}  // namespace vantro
