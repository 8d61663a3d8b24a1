#include "console/sound_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "editions/desktop/desktop_edition.h"
#include "editions/palm/palm_edition.h"
#include "platform/sim/sim_machine.h"
#include "run/context.h"

namespace vantro {
namespace {

constexpr std::int64_t kMidnight = 1797724800 - 9 * 3600;  // 2026-12-20 00:00 local

TEST(TickWait, TicksForTheDurationsInUse) {
  struct Case {
    double milliseconds;
    std::int32_t ticks;
  };
  const Case cases[] = {{0, 0},     {50, 0},   {55, 0},           {56, 1},    {60, 1},
                        {80, 1},    {100, 1},  {120, 2},          {200, 3},   {250, 4},
                        {400, 7},   {500, 8},  {800, 14},         {1000, 17}, {1500, 26},
                        {2000, 35}, {-100, 0}, {1e12, 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(ticks_for(c.milliseconds), c.ticks) << c.milliseconds;
}

// Reads the sim's tick counter formula back from a virtual time.
std::int64_t ticks_at(const SimOptions& options, double seconds) {
  const std::int64_t micros =
      (options.start_time + options.utc_offset_seconds) * 1'000'000 + std::llround(seconds * 1e6);
  return micros % 86'400'000'000 * 1193180 / (65536LL * 1'000'000);
}

struct Note {
  double hertz;  // 0: a silence
  double milliseconds;
};

// Checks that the recorded tones are `notes`, each tone and silence lasting its whole ticks:
// a wait reads the counter one poll after it starts and ends at the reading that reaches
// the end.
void expect_notes(const SimMachine& sim, const SimOptions& options, double start,
                  const std::vector<Note>& notes) {
  const double quantum = options.quantum_seconds;
  std::size_t tone = 0;
  double at = start;  // when the current note began
  for (const Note& note : notes) {
    const std::int64_t n = ticks_for(note.milliseconds);
    if (note.hertz == 0) {
      ASSERT_LT(tone, sim.tones().size());
      const double next = sim.tones()[tone].start;
      EXPECT_EQ(ticks_at(options, next) - ticks_at(options, at + quantum), n) << "silence";
      at = next;
      continue;
    }
    ASSERT_LT(tone, sim.tones().size()) << note.hertz;
    const SimMachine::Tone& t = sim.tones()[tone];
    EXPECT_EQ(t.hertz, note.hertz) << "tone " << tone;
    EXPECT_DOUBLE_EQ(t.start, at) << "tone " << tone;
    EXPECT_EQ(ticks_at(options, t.end) - ticks_at(options, t.start + quantum), n)
        << "tone " << tone << " " << note.hertz << " Hz";
    at = t.end;
    ++tone;
  }
  EXPECT_EQ(tone, sim.tones().size());
  EXPECT_DOUBLE_EQ(sim.elapsed(), at);  // the effect returns when its last note has ended
}

struct Effect {
  const char* name;
  std::function<void(Console&)> play;
  std::vector<Note> notes;
};

std::vector<Effect> effects() {
  std::vector<Note> melody;
  for (const double hertz : {783, 880, 987, 1046, 1174, 1046, 987, 880, 783, 987, 1174, 987, 1174})
    melody.push_back({hertz, 200});
  melody.push_back({0, 200});
  melody.push_back({1174, 400});
  return {
      {"chime", chime, {{2488, 60}, {0, 100}, {1976, 120}}},
      {"fanfare",
       fanfare,
       {{880, 100}, {0, 200}, {1108, 100}, {0, 200}, {1318, 100}, {0, 200}, {1760, 200}}},
      {"toggle_chirp",
       toggle_chirp,
       {{2216, 80}, {0, 100}, {2488, 80}, {0, 100}, {2216, 80}, {0, 100}, {2960, 100}}},
      {"start_signal",
       start_signal,
       {{500, 200}, {0, 800}, {500, 200}, {0, 800}, {500, 200}, {0, 800}, {1000, 1500}}},
      {"high_score_melody", high_score_melody, melody},
  };
}

TEST(SoundEffects, PlayTheirNotesOnTheIbmType) {
  for (const Effect& effect : effects()) {
    SCOPED_TRACE(effect.name);
    // Starting on either side of a tick boundary must not change a note's tick count.
    for (const double start : {0.0, 0.03}) {
      SimOptions options;
      SimMachine sim(options);
      while (sim.elapsed() < start) sim.idle();
      Context ctx(sim, desktop_edition(), "/nonexistent");
      ctx.settings.ibm_video_flag = true;
      const double begun = sim.elapsed();
      effect.play(ctx.console);
      expect_notes(sim, options, begun, effect.notes);  // the first note starts at once
      EXPECT_EQ(sim.bells(), 0);
    }
  }
}

TEST(SoundEffects, RingTheBellWithoutTonesElsewhere) {
  struct Case {
    const char* what;
    const Edition& edition;
    bool ibm;
    bool pc98;
  };
  const Case cases[] = {{"PC-98 type", desktop_edition(), false, true},
                        {"other DOS machine", desktop_edition(), false, false},
                        {"palmtop edition, no flags", palm_edition(), false, false}};
  for (const Case& c : cases) {
    for (const Effect& effect : effects()) {
      if (effect.name == std::string_view("start_signal") ||
          effect.name == std::string_view("high_score_melody")) {
        continue;
      }
      SimMachine sim;
      Context ctx(sim, c.edition, "/nonexistent");
      ctx.settings.ibm_video_flag = c.ibm;
      ctx.settings.pc98_console_flag = c.pc98;
      effect.play(ctx.console);
      EXPECT_EQ(sim.console_output(), "\x07") << c.what << ": " << effect.name;
      EXPECT_TRUE(sim.tones().empty()) << c.what << ": " << effect.name;
      EXPECT_EQ(sim.elapsed(), 0) << c.what << ": " << effect.name;
    }
  }
}

TEST(TickWait, ShortWaitReturnsAtOnceAndDoesNotReadKeys) {
  SimMachine sim;
  Context ctx(sim, desktop_edition(), "/nonexistent");
  sim.type_at(0.0, "k");
  tick_wait(ctx.console, 50);
  EXPECT_LE(sim.elapsed(), 0.0021);
  tick_wait(ctx.console, 500);
  EXPECT_GT(sim.elapsed(), 7 * 65536.0 / 1193180);
  EXPECT_LE(sim.elapsed(), 8 * 65536.0 / 1193180 + 0.01);
  EXPECT_EQ(ctx.console.read_key(), 'k');
}

TEST(ReadTicks, AddsADayOfTicksAtTheReadingThatReportsMidnight) {
  SimOptions options;
  options.start_time = kMidnight - 1;
  options.quantum_seconds = 0.5;
  SimMachine sim(options);
  Context ctx(sim, desktop_edition(), "/nonexistent");
  EXPECT_EQ(read_ticks(ctx.console), 1573030);  // 23:59:59.5
  EXPECT_EQ(read_ticks(ctx.console), 1573040);  // 00:00:00.0, midnight reported
  EXPECT_EQ(read_ticks(ctx.console), 9);        // 00:00:00.5
}

// A wait whose end lies past midnight used to wait a whole day for the count to come round.
TEST(TickWait, WaitSpanningMidnightEndsAtTheFirstReadingAfterMidnight) {
  SimOptions options;
  options.start_time = kMidnight - 1;
  SimMachine sim(options);
  Context ctx(sim, desktop_edition(), "/nonexistent");
  while (sim.elapsed() < 0.9) sim.idle();
  tick_wait(ctx.console, 2000);
  EXPECT_DOUBLE_EQ(sim.elapsed(), 1.0);
}

// The first reading of a wait may be the one that reports midnight; the wait still lasts
// its ticks instead of aiming a day ahead.
TEST(TickWait, WaitStartingAtTheMidnightReadingLastsItsTicks) {
  SimOptions options;
  options.start_time = kMidnight - 1;
  SimMachine sim(options);
  Context ctx(sim, desktop_edition(), "/nonexistent");
  read_ticks(ctx.console);
  while (sim.elapsed() < 1.5) sim.idle();
  const double begun = sim.elapsed();
  tick_wait(ctx.console, 500);
  EXPECT_EQ(ticks_at(options, sim.elapsed()) - ticks_at(options, begun + 0.001), 8);
}

TEST(PlayTone, SpeakerIsSilentAgainWhenItReturns) {
  SimMachine sim;
  Context ctx(sim, palm_edition(), "/nonexistent");
  play_tone(ctx.console, 440, 200);
  ASSERT_EQ(sim.tones().size(), 1U);
  EXPECT_EQ(sim.tones()[0].hertz, 440);
  EXPECT_DOUBLE_EQ(sim.tones()[0].end, sim.elapsed());
}

}  // namespace
}  // namespace vantro
