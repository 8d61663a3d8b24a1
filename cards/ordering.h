#pragma once
// Reordering the deck: every operation rewrites the header work file in a new order.

namespace vantro {

struct Context;

void shuffle_deck(Context& ctx, int n);
// Selectors: 1 oldest review first, 2 fewest reviews, 3 lowest level, 4 marked first,
// 5 level-6 cards last, 6 newest review first.
void sort_deck(Context& ctx, int n, int selector);
void restore_registration_order(Context& ctx, int n);
void clear_markers(Context& ctx, int n);

}  // namespace vantro
