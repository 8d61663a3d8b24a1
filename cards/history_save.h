#pragma once

namespace vantro {

struct Context;

enum class SaveOutcome {
  saved,         // the history file holds the deck; the work files are gone
  failed,        // nothing was written: the old file and the work files are as they were
  not_whole,     // the work files hold no whole deck: nothing was written over the old file,
                 // and the deck is given up
  saved_beside,  // another program had changed the history file: it is kept, and the deck is
                 // in a new file beside it (Context::saved_beside); the work files are gone
};

// Writes the deck back into its history file, each card on the line of its card number, after
// checking that the work files hold a whole deck and that the history file is still the one
// loaded; then deletes the work files and lets the history file go. Whatever goes wrong, the
// user has been told and the history file is untouched.
SaveOutcome save_history(Context& ctx, int n);

}  // namespace vantro
