#pragma once
// The two ways out of a loaded deck: both restore registration order and save it first.

#include "cards/history_save.h"
#include "menus/menu_outcome.h"

namespace vantro {

struct Context;

// Restores registration order and saves the deck.
SaveOutcome save_in_registration_order(Context& ctx);

// Saves the deck so that another can be chosen: deck_closed, and the program loads the next.
// When the save fails the current deck stays loaded and the menu comes back.
MenuOutcome choose_another_history_file(Context& ctx);

// Saves the deck and ends the program; when the save fails the menu comes back instead.
void save_and_leave(Context& ctx);

}  // namespace vantro
