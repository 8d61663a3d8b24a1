#include "console/sound_effects.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "editions/edition.h"
#include "startup/context.h"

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

void play(Context& ctx, std::span<const Note> notes) {
  for (const Note& note : notes) {
    if (note.hertz == 0) {
      tick_wait(ctx, note.milliseconds);
    } else {
      play_tone(ctx, note.hertz, note.milliseconds);
    }
  }
}

// The three effects reachable on every machine ring the bell where there is no speaker.
void play_or_ring(Context& ctx, std::span<const Note> notes) {
  if (ctx.edition.tones && ctx.settings.ibm_video_flag) {
    play(ctx, notes);
  } else {
    ctx.console.print(kBell);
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

std::int32_t read_ticks(Context& ctx) {
  const TickReading reading = ctx.machine.read_tick_counter();
  return static_cast<std::int32_t>(reading.ticks) + (reading.midnight_passed ? kTicksPerDay : 0);
}

void tick_wait(Context& ctx, double milliseconds) {
  // The count restarts at midnight, so a wait that sees midnight pass ends there rather than
  // waiting a whole day for the count to come round again. The first reading counts from its
  // own ticks for the same reason.
  const std::int64_t end =
      std::int64_t{ctx.machine.read_tick_counter().ticks} + ticks_for(milliseconds);
  for (;;) {
    const TickReading reading = ctx.machine.read_tick_counter();
    if (reading.midnight_passed || std::int64_t{reading.ticks} >= end) return;
    ctx.machine.idle();
  }
}

void play_tone(Context& ctx, std::uint16_t hertz, double milliseconds) {
  ctx.machine.speaker_start(hertz);
  tick_wait(ctx, milliseconds);
  ctx.machine.speaker_stop();
}

void chime(Context& ctx) { play_or_ring(ctx, kChime); }

void fanfare(Context& ctx) { play_or_ring(ctx, kFanfare); }

void toggle_chirp(Context& ctx) { play_or_ring(ctx, kToggleChirp); }

void start_signal(Context& ctx) { play(ctx, kStartSignal); }

void high_score_melody(Context& ctx) { play(ctx, kHighScoreMelody); }

}  // namespace vantro
