#pragma once
// The challenge game: timed five-choice questions over the deck from the resume position, a
// score that grows with every correct answer in a row, and the data file's score table at the
// end.

namespace vantro {

struct Context;

// From the main menu with the card count n; always returns to the menu.
void challenge_game(Context& ctx, int n);

}  // namespace vantro
