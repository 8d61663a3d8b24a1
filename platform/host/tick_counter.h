#pragma once
// The BIOS time-of-day counter, derived from local time: 1193180 / 65536 ticks a second since
// local midnight, and the note that midnight has passed since the previous reading.

#include <cstdint>
#include <optional>

#include "platform/machine.h"

namespace vantro {

// The count at `seconds` (with fraction) since local midnight.
std::uint32_t ticks_since_midnight(double seconds);
// How long after `seconds` since local midnight the count next moves on.
double seconds_to_next_tick(double seconds);

class TickCounter {
 public:
  // A reading at local time `now`, `fraction` of a second past its whole second.
  TickReading read(const LocalTime& now, double fraction);

 private:
  std::optional<std::int64_t> last_day_;  // the local date of the previous reading
};

}  // namespace vantro
