#pragma once
// When a screen that polls can next see something change, from what it has looked at since the
// machine's last wait: the calendar clock moves on only at the next whole second and the tick
// counter at its next tick, and a screen may say which second it waits for. Keys, mouse reports
// and signals wake a sleeping machine anyway, so a loop that reads no clock needs no wake-up.

#include <cstdint>
#include <optional>

namespace vantro {

class WakePlan {
 public:
  void calendar_read() { calendar_ = true; }
  void ticks_read() { ticks_ = true; }
  // The screen changes by itself no sooner than `calendar_second` (the earliest counts).
  void change_due_at(std::int64_t calendar_second);
  // The moment to wake, in microseconds of the calendar clock, when it is `now` and the next
  // tick comes at `next_tick`; nothing when only input can change what the screen sees.
  std::optional<std::int64_t> wake_at(std::int64_t now, std::int64_t next_tick) const;
  // Whether the screen has read the tick counter since the last wait: only then does the next
  // tick matter, and the machine need not work out when it comes.
  bool ticks_were_read() const { return ticks_; }
  // A new wait: what was read before it is known to the screen already.
  void restart() { *this = WakePlan{}; }

 private:
  bool calendar_ = false;
  bool ticks_ = false;
  std::optional<std::int64_t> due_second_;
};

}  // namespace vantro
