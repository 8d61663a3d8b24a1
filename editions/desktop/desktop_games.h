#pragma once

namespace vantro {

struct GameTables;

// The desktop's answer keys by HP100 mode (its choices are always labelled １ to ５) and its
// paged opening screens.
const GameTables& desktop_game_tables();

}  // namespace vantro
