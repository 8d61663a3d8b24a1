#pragma once
// Reordering the deck: every operation rewrites the header work file in a new order. Each
// returns false when the work files failed: the user has been told, and the deck, the level
// counts and the card order table are as they were.

namespace vantro {

struct Context;

bool shuffle_deck(Context& ctx, int n);
bool restore_registration_order(Context& ctx, int n);
bool clear_markers(Context& ctx, int n);

}  // namespace vantro
