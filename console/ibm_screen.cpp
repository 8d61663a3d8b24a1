#include "console/ibm_screen.h"

#include "console/console.h"
#include "console/settings.h"

namespace vantro {

namespace {
constexpr std::uint8_t kColourTextMode = 0x0E;
}  // namespace

void set_ibm_screen(Console& console, std::uint8_t colour) {
  console.machine().set_video_mode(kColourTextMode);
  console.machine().set_background_colour(colour);
}

}  // namespace vantro
