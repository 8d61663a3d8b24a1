#pragma once
// The six sorts of the deck, each stable. Returns false when the work files failed: the user
// has been told, and the deck and the level counts are as they were.

namespace vantro {

struct Context;

// Selectors: 1 oldest review first, 2 fewest reviews, 3 lowest level, 4 marked first,
// 5 level-6 cards last, 6 newest review first.
bool sort_deck(Context& ctx, int n, int selector);

}  // namespace vantro
