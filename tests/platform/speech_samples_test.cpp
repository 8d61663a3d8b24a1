// The words in the speaker's stream, made by eSpeak NG itself and brought to the stream's rate:
// where a word starts and ends, and what cuts it short. No clock: frames are given, samples read.

#include "platform/host/sound/speech_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/host/sound/rate_conversion.h"
#include "platform/host/sound/speaker.h"
#include "platform/host/speech/espeak_synthesiser.h"

namespace vantro {
namespace {

constexpr std::size_t kChunk = 240;  // the writer's chunk

Synthesis said(const std::string& text) {
  return synthesise(kDefaultVoice, text, [] { return true; });
}

// A word as the speaker is given it: eSpeak NG's samples at the stream's rate.
std::vector<std::int16_t> word(const std::string& text) {
  const Synthesis made = said(text);
  EXPECT_EQ(made.failure, "");
  return convert_rate(made.samples, made.rate, Speaker::kRate);
}

double rms(std::span<const std::int16_t> samples) {
  double sum = 0;
  for (const std::int16_t sample : samples) sum += static_cast<double>(sample) * sample;
  return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// The loudness of each 50 ms of `samples` at `rate`.
std::vector<double> envelope(std::span<const std::int16_t> samples, unsigned rate) {
  const std::size_t window = rate / 20;
  std::vector<double> levels;
  for (std::size_t at = 0; at + window <= samples.size(); at += window) {
    levels.push_back(rms(samples.subspan(at, window)));
  }
  return levels;
}

// `frames` of the stream, made a chunk at a time: `tones` holds what the tones made (0 for
// silence), and `give` tells the words before the chunk at `position` is mixed.
template <typename Give>
std::vector<std::int16_t> stream(SpeechSamples& speech, std::vector<std::int16_t> tones,
                                 Give give) {
  for (std::size_t at = 0; at < tones.size(); at += kChunk) {
    give(at);
    const std::size_t size = std::min(kChunk, tones.size() - at);
    speech.mix(std::span(tones).subspan(at, size));
  }
  return tones;
}

// The first and the last frame that is not silent, or -1s.
std::pair<long, long> sounding(const std::vector<std::int16_t>& samples) {
  const auto first = std::find_if(samples.begin(), samples.end(), [](auto s) { return s != 0; });
  const auto last = std::find_if(samples.rbegin(), samples.rend(), [](auto s) { return s != 0; });
  if (first == samples.end()) return {-1, -1};
  return {first - samples.begin(), samples.rend() - last - 1};
}

TEST(SpeechSamples, AWordOfTheSynthesiserComesOutAtTheStreamsRateAsLongAndAsLoud) {
  for (const char* text : {"apple", "international relations"}) {
    const Synthesis made = said(text);
    ASSERT_EQ(made.failure, "") << text;
    ASSERT_GT(made.rate, 0U);
    ASSERT_GT(made.samples.size(), made.rate / 10) << text << ": a tenth of a second at least";
    const std::vector<std::int16_t> converted =
        convert_rate(made.samples, made.rate, Speaker::kRate);
    const double exact = static_cast<double>(made.samples.size()) * Speaker::kRate / made.rate;
    EXPECT_NEAR(static_cast<double>(converted.size()), exact, 2.0) << text;
    EXPECT_NEAR(rms(converted), rms(made.samples), rms(made.samples) * 0.05) << text;
    // The same sound in time: every 50 ms as loud as it was.
    const std::vector<double> before = envelope(made.samples, made.rate);
    const std::vector<double> after = envelope(converted, Speaker::kRate);
    ASSERT_NEAR(static_cast<double>(after.size()), static_cast<double>(before.size()), 1.0);
    for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
      EXPECT_NEAR(after[i], before[i], 0.1 * rms(made.samples) + 0.1 * before[i]) << text << i;
    }
  }
}

TEST(SpeechSamples, AWordPlaysWholeFromItsFrameIntoTheSilence) {
  const std::vector<std::int16_t> apple = word("apple");
  SpeechSamples speech;
  const std::size_t start = 1000;
  const std::vector<std::int16_t> out =
      stream(speech, std::vector<std::int16_t>(start + apple.size() + 5000), [&](std::size_t at) {
        if (at == 0) speech.say(start, apple);
      });
  EXPECT_TRUE(std::equal(apple.begin(), apple.end(), out.begin() + start));
  EXPECT_TRUE(std::all_of(out.begin(), out.begin() + start, [](auto s) { return s == 0; }));
  EXPECT_TRUE(std::all_of(out.begin() + static_cast<long>(start + apple.size()), out.end(),
                          [](auto s) { return s == 0; }));
  EXPECT_FALSE(speech.pending());
}

// A stop, the next word and a tone each end the word at their frame; a word asked for a frame
// already made starts at the next one.
TEST(SpeechSamples, AStopTheNextWordOrAToneCutsAWordShort) {
  const std::vector<std::int16_t> apple = word("apple");
  const std::vector<std::int16_t> bus = word("bus");
  const std::size_t frames = 60000;

  SpeechSamples stopped;
  std::vector<std::int16_t> out = stream(stopped, std::vector<std::int16_t>(frames), [&](auto at) {
    if (at == 0) stopped.say(0, apple);
    if (at == 4800) stopped.stop(5000);
  });
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + 5000, apple.begin()));
  EXPECT_EQ(sounding(out).second < 5000, true) << sounding(out).second;

  SpeechSamples replaced;
  out = stream(replaced, std::vector<std::int16_t>(frames), [&](auto at) {
    if (at == 0) replaced.say(0, apple);
    if (at == 2400) replaced.say(100, bus);  // late: from the next frame, 2400
  });
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + 2400, apple.begin()));
  EXPECT_TRUE(std::equal(bus.begin(), bus.end(), out.begin() + 2400));
  EXPECT_LT(sounding(out).second, static_cast<long>(2400 + bus.size()));

  // A tone from frame 3000 to 4000, and silence after it: the word does not come back.
  std::vector<std::int16_t> tones(frames);
  std::fill(tones.begin() + 3000, tones.begin() + 4000, std::int16_t{6000});
  SpeechSamples beaten;
  out = stream(beaten, tones, [&](auto at) {
    if (at == 0) beaten.say(0, apple);
  });
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + 3000, apple.begin()));
  EXPECT_TRUE(
      std::all_of(out.begin() + 3000, out.begin() + 4000, [](auto s) { return s == 6000; }));
  EXPECT_TRUE(std::all_of(out.begin() + 4000, out.end(), [](auto s) { return s == 0; }));
  EXPECT_FALSE(beaten.pending());
}

// The stream stays open for a word that waits for its frame and for one being said.
TEST(SpeechSamples, AWordIsPendingFromWhenItIsToldUntilItsLastFrame) {
  SpeechSamples speech;
  EXPECT_FALSE(speech.pending());
  speech.say(500, std::vector<std::int16_t>(100, 7));
  EXPECT_TRUE(speech.pending());
  std::vector<std::int16_t> out(599);
  speech.mix(out);
  EXPECT_TRUE(speech.pending());
  std::vector<std::int16_t> last(1);
  speech.mix(last);
  EXPECT_EQ(last[0], 7);
  EXPECT_FALSE(speech.pending());
  EXPECT_EQ(speech.position(), 600U);
}

}  // namespace
}  // namespace vantro
