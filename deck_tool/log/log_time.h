#pragma once
// The time of an answer as the review log writes it: local, with its offset.

#include <cstdint>
#include <string>

namespace vantro::deck {

// "2026-12-20T23:00:00+09:00": the local time of a calendar second with its offset (UTC's
// fields, +00:00, when the C library cannot tell the local time).
std::string local_log_time(std::int64_t calendar_seconds);

}  // namespace vantro::deck
