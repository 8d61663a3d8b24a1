#pragma once

namespace vantro {

struct Context;

// Writes the deck (in registration order) back into its history file and deletes the work
// files. False when the file could not be written: the user has been told, and the old
// file and the work files are as they were.
bool save_history(Context& ctx, int n);

}  // namespace vantro
