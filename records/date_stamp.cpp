#include "records/date_stamp.h"

namespace vantro {

std::uint32_t date_stamp_at(std::int64_t calendar_seconds) {
  // Division truncates toward zero, so the last hour before the epoch is stamp 0 too.
  const std::int64_t hours = (calendar_seconds - kDateStampEpoch) / 3600;
  if (hours < 0) return 0;
  if (hours > static_cast<std::int64_t>(UINT32_MAX)) return UINT32_MAX;
  return static_cast<std::uint32_t>(hours);
}

std::int64_t calendar_time_of(std::uint32_t date_stamp) {
  return static_cast<std::int64_t>(date_stamp) * 3600 + kDateStampEpoch;
}

}  // namespace vantro
