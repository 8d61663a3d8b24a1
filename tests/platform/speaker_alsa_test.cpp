// The speaker's writer thread on ALSA devices: that it feeds the device what the sample
// generator makes, ends its stream, and never holds up the program. How long each tone and
// pause lasts is the generator's business and is tested there to the frame; nothing here
// depends on how fast this machine runs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/speaker.h"
#include "platform/host/tone_samples.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

using Clock = std::chrono::steady_clock;

// Far longer than anything here takes on the busiest machine: a deadline for a state that
// must come, never a measure of how soon it does.
constexpr auto kDeadline = std::chrono::seconds(30);
constexpr std::chrono::milliseconds kOpenWait = std::chrono::seconds(30);
constexpr std::int16_t kTop = ToneSamples::kAmplitude;
// The speaker's own figures: the silence a stream opens with at most, the chunk it writes in,
// and the silence it holds after a tone.
constexpr std::size_t kLeadFrames = 1200;
constexpr std::size_t kChunkFrames = 240;
constexpr std::size_t kHoldFrames = 48000;

// Polls `done` until it holds, or the deadline passes.
bool eventually(const std::function<bool()>& done) {
  const Clock::time_point until = Clock::now() + kDeadline;
  while (!done()) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A stretch of equal samples.
struct Stretch {
  std::int16_t sample;
  std::size_t length;
};

std::vector<Stretch> runs_of(const std::vector<std::int16_t>& samples) {
  std::vector<Stretch> runs;
  for (const std::int16_t sample : samples) {
    if (runs.empty() || runs.back().sample != sample) runs.push_back({sample, 0});
    ++runs.back().length;
  }
  return runs;
}

std::string describe(const std::vector<Stretch>& runs) {
  std::string text;
  for (const Stretch& run : runs)
    text += std::to_string(run.sample) + "x" + std::to_string(run.length) + " ";
  return text;
}

// Checks that `runs` from `first` on are a tone whose half periods last `half` frames, opening
// on the top of its wave; the last half may be cut short by the stop. Returns the run after.
std::size_t expect_tone(const std::vector<Stretch>& runs, std::size_t first, std::size_t half) {
  std::size_t i = first;
  EXPECT_LT(i, runs.size());
  if (i < runs.size()) {
    EXPECT_EQ(runs[i].sample, kTop) << "the tone opens on the top of its wave";
  }
  for (; i < runs.size() && runs[i].sample != 0; ++i) {
    EXPECT_EQ(runs[i].sample, i % 2 == first % 2 ? kTop : -kTop) << i;
    const bool last = i + 1 == runs.size() || runs[i + 1].sample == 0;
    if (last) {
      EXPECT_LE(runs[i].length, half) << i;
    } else {
      EXPECT_EQ(runs[i].length, half) << i;
    }
  }
  EXPECT_GE(i - first, 4U) << "the tone lasts two periods at least";
  return i;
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

  std::vector<std::int16_t> samples() const {
    const std::string bytes = test::read_file(sound_);
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    if (!samples.empty()) {
      std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    }
    return samples;
  }
  // Whether the file ends with `frames` of sound at the top or the bottom of the wave.
  bool sounding(std::size_t frames) const {
    const std::vector<std::int16_t> all = samples();
    std::size_t count = 0;
    for (auto it = all.rbegin(); it != all.rend() && *it != 0; ++it) ++count;
    return count >= frames;
  }

  test::TempDir dir_;
  std::filesystem::path config_ = dir_ / "asound.conf";
  std::filesystem::path sound_ = dir_ / "sound.raw";
  std::optional<std::string> old_config_;
};

// The device never blocks, so the file holds what the speaker made: a short silence, then the
// tone as the generator makes it, and silence after. The writer is paced by the clock, so it
// can never have written more than the time the test took: a busy machine makes it write less,
// never more.
TEST_F(SpeakerOnFile, ATonePlaysAsMadeAndTheStreamIsPacedByTheClock) {
  std::FILE* errors = std::tmpfile();
  ASSERT_NE(errors, nullptr);
  const int saved_stderr = ::dup(STDERR_FILENO);
  ::dup2(::fileno(errors), STDERR_FILENO);
  bool audible = false;
  bool played = false;
  const Clock::time_point begin = Clock::now();
  {
    Speaker speaker;
    speaker.start(1000);
    audible = speaker.audible(kOpenWait);
    if (audible) {
      played = eventually([this] { return sounding(480); });
      speaker.stop();
    }
  }
  const std::vector<std::int16_t> written = samples();
  const std::int64_t most_frames = frames_in(Clock::now() - begin) + kLeadFrames + kChunkFrames;
  ::dup2(saved_stderr, STDERR_FILENO);
  ::close(saved_stderr);
  const long error_bytes = std::ftell(errors);
  std::fclose(errors);
  EXPECT_EQ(error_bytes, 0);
  if (!audible) GTEST_SKIP() << "ALSA cannot open a file device here";
  ASSERT_TRUE(played) << "no tone reached the file";

  const std::vector<Stretch> runs = runs_of(written);
  SCOPED_TRACE(describe(runs));
  ASSERT_GE(runs.size(), 2U);
  std::size_t first = 0;
  if (runs[0].sample == 0) {
    EXPECT_LE(runs[0].length, kLeadFrames) << "the stream opens with the lead at most";
    first = 1;
  }
  const std::size_t after = expect_tone(runs, first, 24);
  EXPECT_GE(after + 1, runs.size()) << "nothing but silence after the stop";
  EXPECT_LE(static_cast<std::int64_t>(written.size()), most_frames);
}

// Once the silence after a tone has been held, the stream ends (and the file device writes out
// what it kept); the next tone opens a stream of its own.
TEST_F(SpeakerOnFile, AQuietStreamStopsAndTheNextToneStartsItAgain) {
  {
    Speaker speaker;
    speaker.start(1000);
    if (!speaker.audible(kOpenWait)) GTEST_SKIP() << "ALSA cannot open a file device here";
    ASSERT_TRUE(eventually([this] { return sounding(480); }));
    speaker.stop();
    ASSERT_TRUE(eventually([this] {
      const std::vector<Stretch> runs = runs_of(samples());
      return runs.size() >= 2 && runs.back().sample == 0 && runs.back().length >= kHoldFrames;
    })) << describe(runs_of(samples()));
    speaker.start(2000);
    ASSERT_TRUE(eventually([this] { return sounding(240); }));
    speaker.stop();
  }
  const std::vector<Stretch> runs = runs_of(samples());
  SCOPED_TRACE(describe(runs));
  const std::size_t first = runs[0].sample == 0 ? 1 : 0;
  const std::size_t pause = expect_tone(runs, first, 24);
  ASSERT_LT(pause + 1, runs.size());
  // The hold to the frame, then the new stream's lead.
  EXPECT_EQ(runs[pause].sample, 0);
  EXPECT_GE(runs[pause].length, kHoldFrames);
  EXPECT_LE(runs[pause].length, kHoldFrames + kLeadFrames);
  const std::size_t after = expect_tone(runs, pause + 1, 12);
  EXPECT_GE(after + 1, runs.size());
}

// Runs `work` and fails the whole test program if it has not returned by the deadline: the
// work would otherwise hang the run.
void must_return(const std::function<void()>& work, const char* what) {
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::thread([work, finished] {
    work();
    *finished = true;
  }).detach();
  if (!eventually([&] { return finished->load(); })) {
    std::fprintf(stderr, "%s did not return\n", what);
    std::_Exit(1);
  }
}

// A device that never answers (here a pipe nobody reads, which the library waits to open)
// holds up neither the tones nor the end of the program.
TEST_F(SpeakerOnFile, ADeviceThatNeverAnswersHoldsUpNothing) {
  ASSERT_EQ(::mkfifo(sound_.c_str(), 0600), 0);
  bool audible = true;
  must_return(
      [&audible] {
        Speaker speaker;
        speaker.start(880);  // the first tone waits a moment for the device, then gives up
        audible = speaker.audible();
        for (int i = 0; i < 1000; ++i) {
          speaker.start(1320);
          speaker.stop();
        }
      },
      "a speaker on a device that never answers");
  EXPECT_FALSE(audible);
  // The writer left behind opens the pipe once it has a reader, sees the end and lets go; a
  // hang-up on the pipe says it has, before the next test uses the library.
  const int pipe_end = ::open(sound_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(pipe_end, 0);
  const bool hung_up = eventually([pipe_end] {
    pollfd poll_fd{pipe_end, POLLIN, 0};
    if (::poll(&poll_fd, 1, 100) <= 0) return false;
    char buffer[4096];
    if ((poll_fd.revents & POLLIN) != 0 && ::read(pipe_end, buffer, sizeof buffer) > 0) {
      return false;
    }
    return (poll_fd.revents & POLLHUP) != 0;
  });
  ::close(pipe_end);
  EXPECT_TRUE(hung_up);
}

// Without a device every tone passes in silence, at once and without a word on stderr.
TEST(Speaker, WithoutADeviceTonesPassInSilence) {
  test::TempDir dir;
  test::write_file(dir / "asound.conf", "pcm.!default { type hw; card 99 }\n");
  std::optional<std::string> old_config;
  if (const char* old = std::getenv("ALSA_CONFIG_PATH")) old_config = old;
  ::setenv("ALSA_CONFIG_PATH", (dir / "asound.conf").c_str(), 1);
  std::FILE* errors = std::tmpfile();
  ASSERT_NE(errors, nullptr);
  const int saved_stderr = ::dup(STDERR_FILENO);
  ::dup2(::fileno(errors), STDERR_FILENO);
  bool audible = true;
  must_return(
      [&audible] {
        Speaker speaker;
        speaker.start(880);
        audible = speaker.audible(kOpenWait);
        for (int i = 0; i < 1000; ++i) {
          speaker.start(1320);
          speaker.stop();
        }
      },
      "a speaker without a device");
  ::dup2(saved_stderr, STDERR_FILENO);
  ::close(saved_stderr);
  const long error_bytes = std::ftell(errors);
  std::fclose(errors);
  if (old_config) {
    ::setenv("ALSA_CONFIG_PATH", old_config->c_str(), 1);
  } else {
    ::unsetenv("ALSA_CONFIG_PATH");
  }
  EXPECT_FALSE(audible);
  EXPECT_EQ(error_bytes, 0);
}

}  // namespace
}  // namespace vantro
