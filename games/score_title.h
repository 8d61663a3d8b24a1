#pragma once
// The title the score table shows: the deck's line of the title list.

#include <string>
#include <string_view>

namespace vantro {

struct Context;

// The number between VANTRO and the dot of a history file name (VANTRO7.HST: 7); 0 when
// there is none (VANTRO.HST).
int data_file_number(std::string_view history_file_name);

// " title " from line n of VANTRO.LST (any case) for data file number n, as the catalogue
// reads it; " NO TITLE " without the file or without that line.
std::string score_table_title(Context& ctx);

}  // namespace vantro
