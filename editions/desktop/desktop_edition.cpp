#include "editions/desktop/desktop_edition.h"

#include "editions/desktop/desktop_games.h"
#include "editions/desktop/desktop_menus.h"
#include "editions/desktop/desktop_startup.h"

namespace vantro {

const Edition& desktop_edition() {
  static const Edition edition{
      .program_name = "vantro",
      .machine_flags = true,
      .mouse_option = true,
      .instructions_page = true,
      .startup = &desktop_startup_tables(),
      .menus = &desktop_menus(),
      .games = &desktop_game_tables(),
  };
  return edition;
}

}  // namespace vantro
