#pragma once
// Speaker tones on the IBM type; the bell character elsewhere and in the palmtop edition.

#include <cstdint>

namespace vantro {

class Console;

void play_tone(Console& console, std::uint16_t hertz, double milliseconds);
// Busy-waits d milliseconds on the BIOS tick counter.
void tick_wait(Console& console, double milliseconds);
// The tick counter, plus one day of ticks when midnight has passed.
std::int32_t read_ticks(Console& console);
// Whole ticks a wait of d milliseconds lasts.
std::int32_t ticks_for(double milliseconds);

void chime(Console& console);
void fanfare(Console& console);
void toggle_chirp(Console& console);
void start_signal(Console& console);
void high_score_melody(Console& console);

}  // namespace vantro
