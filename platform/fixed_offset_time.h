#pragma once
// Local time in a zone of one fixed offset from UTC, worked out from the calendar alone.

#include <cstdint>

#include "platform/machine.h"

namespace vantro {

// The local time of `seconds` since the epoch where clocks run `offset_seconds` ahead of UTC.
LocalTime time_at_offset(std::int64_t seconds, std::int64_t offset_seconds);

}  // namespace vantro
