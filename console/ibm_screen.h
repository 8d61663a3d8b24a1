#pragma once

#include <cstdint>

namespace vantro {

class Console;

// Sets the IBM type's colour text mode (video mode 0Eh) with the given background colour.
void set_ibm_screen(Console& console, std::uint8_t colour);

}  // namespace vantro
