#include "console/graphics_hooks.h"

namespace vantro {

void start_graphics_screen(Console& /*console*/) {}

void clear_graphics_screen(Console& /*console*/) {}

}  // namespace vantro
