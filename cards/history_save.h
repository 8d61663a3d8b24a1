#pragma once

namespace vantro {

struct Context;

enum class SaveOutcome {
  saved,      // the history file holds the deck; the work files are gone
  failed,     // nothing was written: the old file and the work files are as they were
  not_whole,  // the work files hold no whole deck: nothing was written over the old file,
              // and the deck is given up
};

// Writes the deck back into its history file, each card on the line of its card number, after
// checking that the work files hold a whole deck; then deletes the work files. Whatever goes
// wrong, the user has been told and the history file is untouched.
SaveOutcome save_history(Context& ctx, int n);

}  // namespace vantro
