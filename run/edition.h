#pragma once
// What sets the two programs apart: feature switches and the tables and texts of one edition.
// Shared code asks the edition; it never asks which program it is.

#include <string_view>

namespace vantro {

// Tables owned by the subsystems that use them; each edition provides its own.
struct StartupTables;  // startup/startup_tables.h: machine lists, labels, system file limits
struct MenuTables;     // menus/menu_tables.h: menu texts and key layouts
struct HelpText;       // menus/help.h: the help screens
struct GameTables;     // games/game_tables.h: answer keys, choice labels, the games' screens

struct Edition {
  std::string_view program_name;   // "vantro" or "vantro-palm"
  std::string_view summary;        // what the program is, in one line, for its --help
  bool machine_flags = false;      // machine types set flags: screen set-up, cursor, mouse, tones
  bool mouse_option = false;       // the mouse can stand in for keys in the drill
  bool instructions_page = false;  // the drill explains its keys first
  const StartupTables* startup = nullptr;
  const MenuTables* menus = nullptr;
  const HelpText* help = nullptr;  // nothing: the edition has no help
  const GameTables* games = nullptr;
};

}  // namespace vantro
