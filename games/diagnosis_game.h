#pragma once
// The diagnosis game: timed five-choice questions over the whole deck in its current order,
// each card's level set by how fast it was answered and its marker by a miss, and a verdict on
// accuracy and speed at the end.

namespace vantro {

struct Context;

// From the sub menu with the card count n, once the markers are cleared; returns with the
// screen cleared.
void diagnosis_game(Context& ctx, int n);

}  // namespace vantro
