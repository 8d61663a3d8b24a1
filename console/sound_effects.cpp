#include "console/sound_effects.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "console/console.h"
#include "console/settings.h"

namespace vantro {

namespace {

// The BIOS counter advances about 18.2 times a second; waits count 0.018 ticks a millisecond.
constexpr double kTicksPerMillisecond = 0.018;
// The BIOS reports a new day instead of counting on; one day is this many ticks.
constexpr std::int32_t kTicksPerDay = 1573040;

constexpr std::string_view kBell = "\x07";

// One step of an effect: a tone, or a silence when `hertz` is 0.
struct Note {
  std::uint16_t hertz = 0;
  double milliseconds = 0;
};

constexpr Note kChime[] = {{2488, 60}, {0, 100}, {1976, 120}};

constexpr Note kFanfare[] = {{880, 100},  {0, 200}, {1108, 100}, {0, 200},
                             {1318, 100}, {0, 200}, {1760, 200}};

constexpr Note kToggleChirp[] = {{2216, 80}, {0, 100}, {2488, 80}, {0, 100},
                                 {2216, 80}, {0, 100}, {2960, 100}};

constexpr Note kStartSignal[] = {{500, 200}, {0, 800}, {500, 200},  {0, 800},
                                 {500, 200}, {0, 800}, {1000, 1500}};

constexpr Note kHighScoreMelody[] = {{783, 200},  {880, 200},  {987, 200},  {1046, 200},
                                     {1174, 200}, {1046, 200}, {987, 200},  {880, 200},
                                     {783, 200},  {987, 200},  {1174, 200}, {987, 200},
                                     {1174, 200}, {0, 200},    {1174, 400}};

void play(Console& console, std::span<const Note> notes) {
  for (const Note& note : notes) {
    if (note.hertz == 0) {
      tick_wait(console, note.milliseconds);
    } else {
      play_tone(console, note.hertz, note.milliseconds);
    }
  }
}

// The three effects reachable on every machine ring the bell where there is no speaker.
void play_or_ring(Console& console, std::span<const Note> notes) {
  // Only the desktop edition's IBM type has the speaker.
  if (console.settings().ibm_video_flag) {
    play(console, notes);
  } else {
    console.print(kBell);
  }
}

}  // namespace

std::int32_t ticks_for(double milliseconds) {
  // The product is taken in extended precision, so 500 ms gives 8 ticks, not 9: the double
  // nearest 0.018 lies just below it.
  const long double ticks = std::trunc(static_cast<long double>(milliseconds) *
                                       static_cast<long double>(kTicksPerMillisecond));
  if (!(ticks > 0)) return 0;
  if (ticks >= static_cast<long double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(ticks);
}

std::int32_t read_ticks(Console& console) {
  const TickReading reading = console.machine().read_tick_counter();
  return static_cast<std::int32_t>(reading.ticks) + (reading.midnight_passed ? kTicksPerDay : 0);
}

void tick_wait(Console& console, double milliseconds) {
  // The count restarts at midnight, so a wait that sees midnight pass ends there rather than
  // waiting a whole day for the count to come round again. The first reading counts from its
  // own ticks for the same reason.
  const std::int64_t end =
      std::int64_t{console.machine().read_tick_counter().ticks} + ticks_for(milliseconds);
  for (;;) {
    const TickReading reading = console.machine().read_tick_counter();
    if (reading.midnight_passed || std::int64_t{reading.ticks} >= end) return;
    console.machine().idle();
  }
}

void play_tone(Console& console, std::uint16_t hertz, double milliseconds) {
  console.machine().speaker_start(hertz);
  tick_wait(console, milliseconds);
  console.machine().speaker_stop();
}

void chime(Console& console) { play_or_ring(console, kChime); }

void fanfare(Console& console) { play_or_ring(console, kFanfare); }

void toggle_chirp(Console& console) { play_or_ring(console, kToggleChirp); }

void start_signal(Console& console) { play(console, kStartSignal); }

void high_score_melody(Console& console) { play(console, kHighScoreMelody); }

}  // namespace vantro
