#pragma once
// Row 1 of the drill and row 2 of the games: where the card stands and how it was reviewed.

#include <cstdint>

namespace vantro {

struct Context;
struct HeaderRecord;

// " [No  pos /  last] [INDEX  n] [TIMES  t] [LEVEL l]" and the history stamp line.
void print_status_line(Context& ctx, int position, int last_position, const HeaderRecord& header);

// " [履歴'yy年mm月dd日AM hh時]" and a line feed: the last review in local time, to the hour.
void print_history_stamp_line(Context& ctx, std::uint32_t date_stamp);

}  // namespace vantro
