#include "editions/palm/palm_edition.h"

#include "editions/palm/palm_games.h"
#include "editions/palm/palm_menus.h"
#include "editions/palm/palm_startup.h"

namespace vantro {

const Edition& palm_edition() {
  static const Edition edition{
      .program_name = "vantro-palm",
      .summary = "English flash-card drill for Japanese learners (palmtop edition)",
      .startup = &palm_startup_tables(),
      .menus = &palm_menus(),
      .games = &palm_game_tables(),
  };
  return edition;
}

}  // namespace vantro
