#pragma once

namespace vantro {

// What a menu's action left behind: the same deck, or none, once the sub menu has saved it to
// choose another (the program then loads the next one).
enum class MenuOutcome { done, deck_closed };

}  // namespace vantro
