#include "startup/graphics_hooks.h"

namespace vantro {

void start_graphics_screen(Context& /*ctx*/) {}

void clear_graphics_screen(Context& /*ctx*/) {}

}  // namespace vantro
