#pragma once

namespace vantro {

struct Context;

// The data file catalogue: shows the eleven history files with their titles, takes the
// choice and sets the deck's four file names. ESC ends the program.
void choose_data_file(Context& ctx);

}  // namespace vantro
