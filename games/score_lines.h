#pragma once
// The lines of the score table screen, as CP932 bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "games/score_record.h"
#include "platform/machine.h"

namespace vantro {

// The three heading lines with the title, each ending in a line feed.
std::string score_table_heading(std::string_view title);

// The line of rank k + 1 with its entry and the entry's local time, ending in a line feed.
std::string score_row(int k, const ScoreEntry& entry, const LocalTime& when);

// The player's line below the table: out of the table, or the rank it takes.
std::string player_line(std::int32_t score, const Placement& placement);

// The prompt of row 10 that frames the name editor.
const std::string& name_prompt();
// What the screen says, before the key that ends it, when the score did or did not go in.
const std::string& not_recorded_notice();
const std::string& recorded_notice();

}  // namespace vantro
