#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/speaker.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr double kRate = 48000;
constexpr auto kOpenWait = std::chrono::seconds(2);
// The silence a stream opens with: every tone is heard this late.
constexpr double kLeadMs = 20;

// A stretch of the written sound: a square wave of `hertz`, or silence when it is 0.
struct Stretch {
  double hertz = 0;
  double ms = 0;
};

// A tone of whole half periods; the half periods it starts and ends with may be cut short, so
// they count towards its length but not its pitch.
Stretch tone_of(const std::vector<std::size_t>& halves, std::size_t first, std::size_t last) {
  double all = 0, inner = 0;
  for (std::size_t k = first; k < last; ++k) all += static_cast<double>(halves[k]);
  for (std::size_t k = first + 1; k + 1 < last; ++k) inner += static_cast<double>(halves[k]);
  const double inner_halves = static_cast<double>(last - first) - 2;
  const double hertz = inner_halves > 0 ? kRate * inner_halves / (2 * inner) : -1;
  return {hertz, all / kRate * 1e3};
}

// Cuts the samples into silences and tones, a new tone where the half period changes.
std::vector<Stretch> runs_of(const std::vector<std::int16_t>& samples) {
  std::vector<Stretch> runs;
  std::size_t i = 0;
  while (i < samples.size()) {
    if (samples[i] == 0) {
      std::size_t end = i;
      while (end < samples.size() && samples[end] == 0) ++end;
      runs.push_back({0, static_cast<double>(end - i) / kRate * 1e3});
      i = end;
      continue;
    }
    std::vector<std::size_t> halves;  // the lengths of the runs of one sign
    while (i < samples.size() && samples[i] != 0) {
      const bool positive = samples[i] > 0;
      std::size_t end = i;
      while (end < samples.size() && samples[end] != 0 && (samples[end] > 0) == positive) ++end;
      halves.push_back(end - i);
      i = end;
    }
    std::size_t first = 0;
    double sum = 0;
    for (std::size_t k = 0; k < halves.size(); ++k) {
      const double length = static_cast<double>(halves[k]);
      const std::size_t count = k - first;
      if (count >= 3 && k + 1 < halves.size() &&
          std::abs(length - sum / static_cast<double>(count - 1)) > 2.5) {
        runs.push_back(tone_of(halves, first, k));
        first = k;
        sum = 0;
      }
      if (k > first) sum += length;  // the first half of a tone may be cut short
    }
    runs.push_back(tone_of(halves, first, halves.size()));
  }
  return runs;
}

std::string describe(const std::vector<Stretch>& runs) {
  std::string text;
  for (const Stretch& run : runs) {
    char line[64];
    std::snprintf(line, sizeof line, "%.1f Hz %.1f ms\n", run.hertz, run.ms);
    text += line;
  }
  return text;
}

std::vector<std::int16_t> read_samples(const std::filesystem::path& path) {
  const std::string bytes = test::read_file(path);
  std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
  return samples;
}

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Points ALSA's default device at a raw file for the life of the fixture.
class SpeakerOnFile : public ::testing::Test {
 protected:
  SpeakerOnFile() {
    test::write_file(config_, "pcm.!default { type file; slave.pcm { type null }; file \"" +
                                  sound_.string() + "\"; format \"raw\" }\n");
    if (const char* old = std::getenv("ALSA_CONFIG_PATH")) old_config_ = old;
    ::setenv("ALSA_CONFIG_PATH", config_.c_str(), 1);
  }
  ~SpeakerOnFile() override {
    if (old_config_) {
      ::setenv("ALSA_CONFIG_PATH", old_config_->c_str(), 1);
    } else {
      ::unsetenv("ALSA_CONFIG_PATH");
    }
  }

  test::TempDir dir_;
  std::filesystem::path config_ = dir_ / "asound.conf";
  std::filesystem::path sound_ = dir_ / "sound.raw";
  std::optional<std::string> old_config_;
};

void expect_run(const Stretch& run, double hertz, double ms, const char* what) {
  const double slack_ms = 10;  // a chunk, and a writer or a test woken late
  if (hertz == 0) {
    EXPECT_EQ(run.hertz, 0) << what;
  } else {
    EXPECT_NEAR(run.hertz, hertz, hertz * 0.005) << what;
  }
  EXPECT_NEAR(run.ms, ms, slack_ms) << what;
}

// The device never blocks, so the sound in the file is paced by the speaker alone: tones and
// pauses keep their lengths, a new pitch follows without a gap, and nothing floods the file.
TEST_F(SpeakerOnFile, TonesAndPausesKeepTheirPitchAndLength) {
  std::FILE* errors = std::tmpfile();
  ASSERT_NE(errors, nullptr);
  const int saved_stderr = ::dup(STDERR_FILENO);
  ::dup2(::fileno(errors), STDERR_FILENO);
  double low_ms = 0, high_ms = 0, pause_ms = 0, last_ms = 0, total_ms = 0;
  bool audible = false;
  {
    Speaker speaker;
    speaker.start(880);
    audible = speaker.audible(kOpenWait);
    const Clock::time_point begin = Clock::now();
    if (audible) {
      std::this_thread::sleep_for(milliseconds(120));
      low_ms = ms_since(begin);
      speaker.start(1320);
      std::this_thread::sleep_for(milliseconds(80));
      high_ms = ms_since(begin) - low_ms;
      speaker.stop();
      std::this_thread::sleep_for(milliseconds(100));
      pause_ms = ms_since(begin) - low_ms - high_ms;
      speaker.start(1760);
      const Clock::time_point last = Clock::now();
      std::this_thread::sleep_for(milliseconds(150));
      speaker.stop();
      last_ms = ms_since(last);
      std::this_thread::sleep_for(milliseconds(50));
      total_ms = ms_since(begin);
    }
  }
  ::dup2(saved_stderr, STDERR_FILENO);
  ::close(saved_stderr);
  const long error_bytes = std::ftell(errors);
  std::fclose(errors);
  EXPECT_EQ(error_bytes, 0);
  if (!audible) GTEST_SKIP() << "ALSA cannot open a file device here";

  const std::vector<std::int16_t> samples = read_samples(sound_);
  const std::vector<Stretch> runs = runs_of(samples);
  ASSERT_GE(runs.size(), 5U) << describe(runs);
  SCOPED_TRACE(describe(runs));
  expect_run(runs[0], 0, kLeadMs, "lead");
  expect_run(runs[1], 880, low_ms, "first tone");
  expect_run(runs[2], 1320, high_ms, "new pitch");
  expect_run(runs[3], 0, pause_ms, "pause");
  expect_run(runs[4], 1760, last_ms, "last tone");
  for (std::size_t i = 5; i < runs.size(); ++i) EXPECT_EQ(runs[i].hertz, 0) << "after the end";
  const double written_ms = static_cast<double>(samples.size()) / kRate * 1e3;
  EXPECT_LT(written_ms, total_ms + 60);
  for (const std::int16_t sample : samples) {
    ASSERT_TRUE(sample == 0 || std::abs(sample) == 6000) << sample;
  }
}

// After a second of silence the stream stops writing; the next tone starts it afresh.
TEST_F(SpeakerOnFile, AQuietStreamStopsAndTheNextToneStartsItAgain) {
  double first_ms = 0, tone_ms = 0;
  {
    Speaker speaker;
    speaker.start(440);
    if (!speaker.audible(kOpenWait)) GTEST_SKIP() << "ALSA cannot open a file device here";
    const Clock::time_point begin = Clock::now();
    std::this_thread::sleep_for(milliseconds(60));
    speaker.stop();
    first_ms = ms_since(begin);
    std::this_thread::sleep_for(milliseconds(1500));
    const Clock::time_point again = Clock::now();
    speaker.start(660);
    std::this_thread::sleep_for(milliseconds(100));
    speaker.stop();
    tone_ms = ms_since(again);
  }
  const std::vector<Stretch> runs = runs_of(read_samples(sound_));
  ASSERT_GE(runs.size(), 4U) << describe(runs);
  SCOPED_TRACE(describe(runs));
  expect_run(runs[0], 0, kLeadMs, "lead");
  expect_run(runs[1], 440, first_ms, "first tone");
  // A second of silence, then the lead of the new stream.
  expect_run(runs[2], 0, 1000 + kLeadMs, "silence until the stream stops");
  expect_run(runs[3], 660, tone_ms, "tone after the stop");
}

// A device that never answers (here a pipe nobody reads, which the library waits to open)
// holds up neither the tone nor the end of the program.
TEST_F(SpeakerOnFile, ADeviceThatNeverAnswersHoldsUpNothing) {
  ASSERT_EQ(::mkfifo(sound_.c_str(), 0600), 0);
  const Clock::time_point begin = Clock::now();
  {
    Speaker speaker;
    speaker.start(880);  // the first tone waits a moment for the device, then gives up
    EXPECT_LT(ms_since(begin), 500);
    EXPECT_FALSE(speaker.audible());
    speaker.start(1320);
    speaker.stop();
  }
  EXPECT_LT(ms_since(begin), 1000);
  // The writer left behind opens the pipe once it has a reader, sees the end and lets go; a
  // hang-up on the pipe says it has, before the next test uses the library.
  const int pipe_end = ::open(sound_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(pipe_end, 0);
  bool hung_up = false;
  while (!hung_up && ms_since(begin) < 10000) {
    pollfd poll_fd{pipe_end, POLLIN, 0};
    if (::poll(&poll_fd, 1, 100) <= 0) continue;
    char buffer[4096];
    if ((poll_fd.revents & POLLIN) != 0 && ::read(pipe_end, buffer, sizeof buffer) > 0) continue;
    hung_up = (poll_fd.revents & POLLHUP) != 0;
  }
  ::close(pipe_end);
  EXPECT_TRUE(hung_up);
}

}  // namespace
}  // namespace vantro
