#pragma once

#include <optional>

namespace vantro {

struct Context;

// The work drive a key of the work drive screen chooses: 0 for RET (the current directory),
// 1..8 for A..H in either case; nothing for any other key.
std::optional<int> work_drive_of_key(int key);

// Asks where the work files go, checks that at least 80 K are free there and sets the three
// work file names. ESC ends the program.
void work_drive_screen(Context& ctx);

}  // namespace vantro
