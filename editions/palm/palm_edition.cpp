#include "editions/palm/palm_edition.h"

namespace vantro {

const Edition& palm_edition() {
  static const Edition edition{
      .program_name = "vantro-palm",
  };
  return edition;
}

}  // namespace vantro
