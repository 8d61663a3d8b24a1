#pragma once

#include "run/edition.h"

namespace vantro {

// The palmtop edition: a generic DOS machine and four keypad layouts; bells instead of tones.
const Edition& palm_edition();

}  // namespace vantro
