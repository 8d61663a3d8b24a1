#include "editions/desktop/desktop_edition.h"

#include "editions/desktop/desktop_games.h"
#include "editions/desktop/desktop_help.h"
#include "editions/desktop/desktop_menus.h"
#include "editions/desktop/desktop_startup.h"

namespace vantro {

const Edition& desktop_edition() {
  static const Edition edition{
      .program_name = "vantro",
      .summary = "English flash-card drill for Japanese learners (desktop edition)",
      .machine_flags = true,
      .mouse_option = true,
      .instructions_page = true,
      .startup = &desktop_startup_tables(),
      .menus = &desktop_menus(),
      .help = &desktop_help(),
      .games = &desktop_game_tables(),
  };
  return edition;
}

}  // namespace vantro
