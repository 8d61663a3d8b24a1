#pragma once

#include <cstdint>

namespace vantro {

struct Context;

// Sets the IBM type's colour text mode (video mode 0Eh) with the given background colour.
void set_ibm_screen(Context& ctx, std::uint8_t colour);

}  // namespace vantro
