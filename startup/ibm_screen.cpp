#include "startup/ibm_screen.h"

#include "startup/context.h"

namespace vantro {

namespace {
constexpr std::uint8_t kColourTextMode = 0x0E;
}  // namespace

void set_ibm_screen(Context& ctx, std::uint8_t colour) {
  ctx.machine.set_video_mode(kColourTextMode);
  ctx.machine.set_background_colour(colour);
}

}  // namespace vantro
