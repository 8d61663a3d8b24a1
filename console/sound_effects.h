#pragma once
// Speaker tones on the IBM type; the bell character elsewhere and in the palmtop edition.

#include <cstdint>

namespace vantro {

struct Context;

void play_tone(Context& ctx, std::uint16_t hertz, double milliseconds);
// Busy-waits d milliseconds on the BIOS tick counter.
void tick_wait(Context& ctx, double milliseconds);
// The tick counter, plus one day of ticks when midnight has passed.
std::int32_t read_ticks(Context& ctx);
// Whole ticks a wait of d milliseconds lasts.
std::int32_t ticks_for(double milliseconds);

void chime(Context& ctx);
void fanfare(Context& ctx);
void toggle_chirp(Context& ctx);
void start_signal(Context& ctx);
void high_score_melody(Context& ctx);

}  // namespace vantro
