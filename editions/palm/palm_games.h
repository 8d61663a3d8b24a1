#pragma once

namespace vantro {

struct GameTables;

// The palmtop's answer keys and choice labels by HP100 mode, its range screen's keys by menu
// layout, and its one-page opening screens.
const GameTables& palm_game_tables();

}  // namespace vantro
