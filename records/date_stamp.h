#pragma once
// Date stamps: whole hours since 1990-01-01 00:00 on the calendar-time scale.

#include <cstdint>

namespace vantro {

inline constexpr std::int64_t kDateStampEpoch = 631152000;  // 1990-01-01 00:00:00 UTC
inline constexpr std::uint32_t kEarliestDateStamp = 8000;   // loading raises older stamps

std::uint32_t date_stamp_at(std::int64_t calendar_seconds);
std::int64_t calendar_time_of(std::uint32_t date_stamp);

}  // namespace vantro
