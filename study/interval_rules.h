#pragma once
// The keys that speed up, slow down or stop the automatic flipping while the drill runs.

#include <cstdint>
#include <optional>

namespace vantro {

struct Context;

enum class IntervalSound { chime, fanfare };

struct IntervalChange {
  std::int32_t interval = 0;
  IntervalSound sound = IntervalSound::chime;

  friend bool operator==(const IntervalChange&, const IntervalChange&) = default;
};

// What `key` does to a flip interval: the new value and its sound, or nothing when the key
// is not + - * or the interval is already at its bound.
std::optional<IntervalChange> interval_rule(int key, std::int32_t interval);

// Applies `key` to the flip interval: the new value on screen and its sound. False when the
// key is not an interval key.
bool apply_interval_key(Context& ctx, int key);

// Row 4, column 72: "∞" for flipping by key, else the seconds.
void show_flip_interval(Context& ctx);

}  // namespace vantro
