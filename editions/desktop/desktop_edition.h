#pragma once

#include "run/edition.h"

namespace vantro {

// The desktop edition: five machine types, help, mouse, PC-98 graphics, speaker tones.
const Edition& desktop_edition();

}  // namespace vantro
