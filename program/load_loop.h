#pragma once

namespace vantro {

struct Context;

// The catalogue and the load, again and again until a history file with cards is loaded;
// then the card order table is set to registration order. Runs at start-up and whenever the
// sub menu has saved the deck to choose another.
void load_deck(Context& ctx);

}  // namespace vantro
