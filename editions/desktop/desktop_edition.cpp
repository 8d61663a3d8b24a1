#include "editions/desktop/desktop_edition.h"

namespace vantro {

const Edition& desktop_edition() {
  static const Edition edition{
      .program_name = "vantro",
      .machine_flags = true,
      .mouse_option = true,
      .tones = true,
      .instructions_page = true,
  };
  return edition;
}

}  // namespace vantro
