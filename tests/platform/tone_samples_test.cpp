#include "platform/host/sound/tone_samples.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vantro {
namespace {

using std::chrono::nanoseconds;

// A start, or a stop when `hertz` is 0.
struct Event {
  std::uint64_t frame;
  double hertz;
};

void give(ToneSamples& tones, const Event& event) {
  if (event.hertz == 0) {
    tones.stop(event.frame);
  } else {
    tones.start(event.frame, event.hertz);
  }
}

// Up to `frames` frames of the stream, made `chunk` frames at a time. Each event is given just
// before the chunk it falls in is made, as the writer gives them.
std::vector<std::int16_t> play(const std::vector<Event>& events, std::size_t frames,
                               std::uint64_t hold = 1000000, std::size_t chunk = 240) {
  ToneSamples tones(hold);
  std::vector<std::int16_t> samples(frames);
  std::size_t done = 0;
  std::size_t next = 0;
  while (done < frames) {
    const std::size_t size = std::min(chunk, frames - done);
    while (next < events.size() && events[next].frame < done + size) give(tones, events[next++]);
    const std::size_t made = tones.render(std::span(samples).subspan(done, size));
    done += made;
    if (made < size) break;
  }
  samples.resize(done);
  return samples;
}

// The samples as runs: "+24" for 24 at the top of the wave, "-24" at the bottom, "0x24" for
// silence, and "?" for anything else.
std::string runs_of(const std::vector<std::int16_t>& samples) {
  std::string text;
  std::size_t i = 0;
  while (i < samples.size()) {
    std::size_t end = i;
    while (end < samples.size() && samples[end] == samples[i]) ++end;
    const std::string count = std::to_string(end - i);
    if (!text.empty()) text += ' ';
    if (samples[i] == ToneSamples::kAmplitude) {
      text += "+" + count;
    } else if (samples[i] == -ToneSamples::kAmplitude) {
      text += "-" + count;
    } else if (samples[i] == 0) {
      text += "0x" + count;
    } else {
      text += "?";
    }
    i = end;
  }
  return text;
}

TEST(ToneSamples, TonesStartAndStopAtTheirFramesWithTheirPitch) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::size_t frames;
    const char* runs;
  };
  const double kNyquist = ToneSamples::kRate / 2.0;
  const Case cases[] = {
      {"a whole tone", {{0, 1000}, {96, 0}}, 120, "+24 -24 +24 -24 0x24"},
      {"the highest whole pitch", {{0, 12000}, {8, 0}}, 10, "+2 -2 +2 -2 0x2"},
      {"a tone opens late on the top of its wave", {{10, 2000}, {34, 0}}, 40, "0x10 +12 -12 0x6"},
      {"a stop in mid-period", {{0, 1000}, {30, 0}}, 40, "+24 -6 0x10"},
      {"after a pause the wave opens again",
       {{0, 1000}, {30, 0}, {40, 1000}, {70, 0}},
       80,
       "+24 -6 0x10 +24 -6 0x10"},
      {"a new pitch at the end of a period",
       {{0, 1000}, {48, 2000}, {72, 0}},
       72,
       "+24 -24 +12 -12"},
      // The wave stands a quarter into its period: the faster one takes half as long for the
      // rest of the top, and runs on without a gap.
      {"a new pitch in mid-period keeps the wave", {{0, 1000}, {12, 2000}}, 54, "+18 -12 +12 -12"},
      {"the same pitch again changes nothing", {{0, 1000}, {30, 1000}}, 72, "+24 -24 +24"},
      // The stop clears the wave, so the new tone opens on its top.
      {"two events at one frame: the last counts", {{0, 1000}, {24, 0}, {24, 2000}}, 48, "+36 -12"},
      {"a stop with nothing sounding", {{5, 0}, {10, 4000}}, 22, "0x10 +6 -6"},
      {"half the rate is noise, not a tone", {{0, kNyquist}}, 10, "0x10"},
      {"above half the rate", {{0, 30000}}, 10, "0x10"},
      {"too low to move the wave", {{0, 0.0004}}, 10, "0x10"},
      {"not a number", {{0, std::numeric_limits<double>::quiet_NaN()}}, 10, "0x10"},
      {"a tone of no pitch stops the one sounding", {{0, 1000}, {10, -1}}, 20, "+10 0x10"},
  };
  for (const Case& c : cases) EXPECT_EQ(runs_of(play(c.events, c.frames)), c.runs) << c.name;
}

// Pitches that are not a whole number of frames a period still come out right over a second:
// as many half periods as twice the hertz.
TEST(ToneSamples, AnyPitchMakesItsNumberOfPeriodsASecond) {
  for (const double hertz : {440.0, 880.0, 1108.0, 1318.0, 2488.0, 2960.0, 783.5}) {
    const std::vector<std::int16_t> samples = play({{0, hertz}}, ToneSamples::kRate + 1);
    std::size_t tops = 0;
    std::size_t changes = 0;
    for (std::size_t i = 0; i + 1 < ToneSamples::kRate; ++i) {
      if (samples[i] > 0) ++tops;
      if (samples[i] != samples[i + 1]) ++changes;
    }
    if (samples[ToneSamples::kRate - 1] > 0) ++tops;
    EXPECT_EQ(changes + 1, static_cast<std::size_t>(std::ceil(2 * hertz))) << hertz;
    if (hertz == std::floor(hertz)) {
      // A whole pitch has its wave as long at the top as at the bottom, and is back at the top
      // after a second.
      EXPECT_EQ(tops, ToneSamples::kRate / 2) << hertz;
      EXPECT_GT(samples[ToneSamples::kRate], 0) << hertz;
      EXPECT_LT(samples[ToneSamples::kRate - 1], 0) << hertz;
    }
  }
}

// How the chunks fall must not change a sample: the writer's chunk size is its own business.
TEST(ToneSamples, TheChunksTheStreamIsMadeInChangeNoSample) {
  const std::vector<Event> effect = {{1200, 880},   {5999, 0},     {15600, 1108}, {20400, 0},
                                     {30000, 1318}, {34801, 2488}, {44400, 0}};
  const std::vector<std::int16_t> whole = play(effect, 100000, 48000, 100000);
  ASSERT_EQ(whole.size(), 44400U + 48000U);
  for (const std::size_t chunk : {1U, 7U, 240U, 4096U}) {
    EXPECT_EQ(play(effect, 100000, 48000, chunk), whole) << chunk;
  }
}

// The stream ends once the silence after its last tone has lasted the hold, to the frame; an
// event known before then keeps it going however long the silence.
TEST(ToneSamples, TheStreamEndsWhenTheSilenceHasBeenHeld) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::uint64_t hold;
    std::size_t frames;  // made before the end
  };
  const Case cases[] = {
      {"a tone and its hold", {{0, 1000}, {48, 0}}, 100, 148},
      {"a stream that opens with silence", {{20, 1000}, {44, 0}}, 100, 144},
      {"no tone at all", {}, 100, 100},
      {"a hold of nothing", {{0, 1000}, {48, 0}}, 0, 48},
      {"a start known in time", {{0, 1000}, {10, 0}, {500, 1000}, {510, 0}}, 100, 610},
      {"a silent pitch is no tone", {{0, 1000}, {10, 30000}}, 100, 110},
  };
  for (const Case& c : cases) {
    ToneSamples tones(c.hold);
    for (const Event& event : c.events) give(tones, event);
    std::vector<std::int16_t> samples(10000, 1);
    EXPECT_EQ(tones.render(samples), c.frames) << c.name;
    EXPECT_TRUE(tones.ended()) << c.name;
    EXPECT_EQ(tones.position(), c.frames) << c.name;
    EXPECT_EQ(tones.render(samples), 0U) << c.name << ": an ended stream stays ended";
    EXPECT_EQ(samples[c.frames], 1) << c.name << ": nothing is made past the end";
  }
}

// What else the stream plays (a word) keeps it open: the hold counts from the last chunk made
// while it did.
TEST(ToneSamples, KeptOpenTheStreamHoldsFromTheLastChunkKeptOpen) {
  ToneSamples tones(100);
  tones.start(0, 1000);
  tones.stop(48);
  std::vector<std::int16_t> chunk(60);
  for (int i = 0; i < 5; ++i) {
    tones.keep_open();
    ASSERT_EQ(tones.render(chunk), 60U) << i;
  }
  EXPECT_FALSE(tones.ended());
  EXPECT_EQ(tones.render(chunk), 40U) << "the hold from frame 240, where the last kept chunk began";
  EXPECT_TRUE(tones.ended());
}

// The writer may learn of an event after its frame has been made: it is heard at the next one.
TEST(ToneSamples, AnEventForAFrameAlreadyMadeTakesEffectAtTheNext) {
  ToneSamples tones(1000);
  std::vector<std::int16_t> first(100);
  ASSERT_EQ(tones.render(first), 100U);
  tones.start(50, 1000);
  tones.stop(40);  // before the start it follows: at the start's frame, and after it
  tones.start(130, 2000);
  std::vector<std::int16_t> samples(60);
  ASSERT_EQ(tones.render(samples), 60U);
  EXPECT_EQ(runs_of(samples), "0x30 +12 -12 +6");
}

TEST(ToneSamples, TimeBecomesFramesRoundedDownAndFramesTimeRoundedUp) {
  struct Case {
    std::int64_t nanos;
    std::int64_t frames;
  };
  const Case to_frames[] = {
      {0, 0},
      {20833, 0},  // a frame lasts 20833 1/3 ns
      {20834, 1},
      {1000000, 48},
      {1000000000, 48000},
      {std::int64_t{86400} * 365 * 1000000000, std::int64_t{86400} * 365 * 48000},
      {-1, -1},
      {-20833, -1},
      {-20834, -2},
      {-1000000, -48},
  };
  for (const Case& c : to_frames) EXPECT_EQ(frames_in(nanoseconds(c.nanos)), c.frames) << c.nanos;
  const Case to_time[] = {{0, 0}, {20834, 1}, {1000000, 48}, {-20833, -1}, {-1000000, -48}};
  for (const Case& c : to_time) EXPECT_EQ(time_of(c.frames).count(), c.nanos) << c.frames;
  for (std::int64_t frames = -50000; frames <= 50000; frames += 7) {
    ASSERT_EQ(frames_in(time_of(frames)), frames);
    ASSERT_EQ(frames_in(time_of(frames) - nanoseconds(1)), frames - 1);
  }
}

}  // namespace
}  // namespace vantro
