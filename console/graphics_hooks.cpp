#include "console/graphics_hooks.h"

namespace vantro {

void start_graphics_screen(Console& /*console*/) {}

void clear_graphics_screen(Console& /*console*/) {}

void cboxfill(Console& /*console*/, int /*x0*/, int /*y0*/, int /*x1*/, int /*y1*/,
              int /*colour*/) {}

}  // namespace vantro
