// The speaker's writer thread on ALSA devices: that it feeds the device what the sample
// generators make (the tones, and the words of the speech thread), ends its stream, and never
// holds up the program. How long each tone and pause lasts is the generator's business and is
// tested there to the frame; nothing here depends on how fast this machine runs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/host/sound/speaker.h"
#include "platform/host/sound/tone_samples.h"
#include "platform/host/speech/espeak_synthesiser.h"
#include "platform/host/speech/speech.h"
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

// Where the stream's lead of silence ends, and how many of the word's samples follow it as they
// were given; the word must start within the lead and run for a tenth of a second at least.
std::pair<std::size_t, std::size_t> word_after_lead(const std::vector<std::int16_t>& written,
                                                    const std::vector<std::int16_t>& word) {
  std::size_t at = 0;
  while (at < written.size() && written[at] == 0) ++at;
  EXPECT_LE(at, kLeadFrames) << "the stream opens with the lead at most";
  std::size_t said = 0;
  while (at + said < written.size() && said < word.size() && written[at + said] == word[said]) {
    ++said;
  }
  EXPECT_GE(said, 4800U) << "the word from its first sample";
  return {at, said};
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

// A word plays into the stream as it was given, from the moment it was asked (at once here);
// a tone asked while it plays cuts it short, and it does not come back after the tone.
TEST_F(SpeakerOnFile, AWordPlaysAsGivenAndAToneCutsItShort) {
  // A ramp that never touches 0 or a tone's level, longer than both waits for the stream may
  // take: on a slow machine it still plays when the tone comes.
  std::vector<std::int16_t> word(2 * std::chrono::seconds(kDeadline).count() * ToneSamples::kRate);
  for (std::size_t i = 0; i < word.size(); ++i) word[i] = static_cast<std::int16_t>(1 + i % 997);
  {
    Speaker speaker;
    speaker.say(word, Clock::now());
    if (!speaker.audible(kOpenWait)) GTEST_SKIP() << "ALSA cannot open a file device here";
    ASSERT_TRUE(eventually([this] { return samples().size() > 4800; }));
    speaker.start(1000);
    ASSERT_TRUE(eventually([this] {
      const std::vector<std::int16_t> all = samples();
      return all.size() > 480 && std::all_of(all.end() - 480, all.end(), [](auto sample) {
               return sample == kTop || sample == -kTop;
             });
    }));
    speaker.stop();
  }
  const std::vector<std::int16_t> written = samples();
  const auto [at, said] = word_after_lead(written, word);
  const std::vector<std::int16_t> rest(written.begin() + static_cast<long>(at + said),
                                       written.end());
  const std::vector<Stretch> runs = runs_of(rest);
  SCOPED_TRACE(describe(runs));
  const std::size_t after = expect_tone(runs, 0, 24);
  EXPECT_GE(after + 1, runs.size()) << "nothing but silence after the tone";
}

// A hush asked by the program's thread while the writer plays a word silences the word there:
// the stream holds the word from its start, then silence to its end.
TEST_F(SpeakerOnFile, AHushDuringAWordSilencesItThere) {
  std::vector<std::int16_t> word(2 * std::chrono::seconds(kDeadline).count() * ToneSamples::kRate);
  for (std::size_t i = 0; i < word.size(); ++i) word[i] = static_cast<std::int16_t>(1 + i % 997);
  {
    Speaker speaker;
    speaker.say(word, Clock::now());
    if (!speaker.audible(kOpenWait)) GTEST_SKIP() << "ALSA cannot open a file device here";
    ASSERT_TRUE(eventually([this] { return samples().size() > 4800; }));
    speaker.hush();
    ASSERT_TRUE(eventually([this] {
      const std::vector<Stretch> runs = runs_of(samples());
      return runs.size() >= 2 && runs.back().sample == 0 && runs.back().length >= 4800;
    }));
  }
  const std::vector<std::int16_t> written = samples();
  const auto [at, said] = word_after_lead(written, word);
  EXPECT_LT(said, word.size()) << "the hush cut the word short";
  EXPECT_TRUE(std::all_of(written.begin() + static_cast<long>(at + said), written.end(),
                          [](std::int16_t sample) { return sample == 0; }))
      << "nothing but silence after the hush";
}

// A card's English item said by the speech thread reaches the device as a word of speech: not
// silent, as long as a short word lasts, and then silence.
TEST_F(SpeakerOnFile, AnItemSaidReachesTheDeviceAsSpeech) {
  Speaker speaker;
  Speech speech(speaker, kDefaultVoice);
  speech.say("apple");
  // The word, then half of the second of silence the stream holds after it.
  const auto said = [this] {
    const std::vector<std::int16_t> all = samples();
    const auto last = std::find_if(all.rbegin(), all.rend(), [](auto s) { return s != 0; });
    return last != all.rend() && last - all.rbegin() > 24000;
  };
  if (!eventually(said)) {
    if (!speaker.audible()) GTEST_SKIP() << "ALSA cannot open a file device here";
    FAIL() << "no word reached the file";
  }
  const std::vector<std::int16_t> all = samples();
  const auto first = std::find_if(all.begin(), all.end(), [](auto s) { return s != 0; });
  const auto last = std::find_if(all.rbegin(), all.rend(), [](auto s) { return s != 0; }).base();
  const double seconds = static_cast<double>(last - first) / ToneSamples::kRate;
  EXPECT_GT(seconds, 0.2);
  EXPECT_LT(seconds, 1.5);
  int peak = 0;
  for (auto it = first; it != last; ++it) peak = std::max(peak, std::abs(int{*it}));
  EXPECT_GT(peak, 3000) << "speech, not a whisper";
  EXPECT_EQ(speech.note(), "");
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

// Points ALSA's default device at a sound card that does not exist, for the life of the object.
class NoDevice {
 public:
  NoDevice() {
    test::write_file(dir_ / "asound.conf", "pcm.!default { type hw; card 99 }\n");
    if (const char* old = std::getenv("ALSA_CONFIG_PATH")) old_config_ = old;
    ::setenv("ALSA_CONFIG_PATH", (dir_ / "asound.conf").c_str(), 1);
  }
  ~NoDevice() {
    if (old_config_) {
      ::setenv("ALSA_CONFIG_PATH", old_config_->c_str(), 1);
    } else {
      ::unsetenv("ALSA_CONFIG_PATH");
    }
  }
  NoDevice(const NoDevice&) = delete;
  NoDevice& operator=(const NoDevice&) = delete;

 private:
  test::TempDir dir_;
  std::optional<std::string> old_config_;
};

// Without a device every tone passes in silence, at once and without a word on stderr.
TEST(Speaker, WithoutADeviceTonesPassInSilence) {
  const NoDevice no_device;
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
  EXPECT_FALSE(audible);
  EXPECT_EQ(error_bytes, 0);
}

// The writer finds the device missing on its own, and a thread that has waited on nothing of the
// speaker's (here one started before the speaker's writer) learns that nothing will be heard.
TEST(Speaker, WithoutADeviceTheSpeakerLearnsItWithNoOneWaiting) {
  const NoDevice no_device;
  Speaker speaker;
  bool learned = false;
  std::thread asker([&] { learned = eventually([&] { return speaker.without_device(); }); });
  speaker.say({1, 2, 3}, Clock::now());
  asker.join();
  EXPECT_TRUE(learned);
  EXPECT_FALSE(speaker.audible());
}

// A stop asked as the speech thread finishes a word is never overtaken by it: the word goes to
// the speaker before the stop silences it, or not at all.
TEST(Speech, AStopAskedAsTheWordIsMadeIsNotOvertakenByIt) {
  const NoDevice no_device;
  std::promise<void> made;
  std::future<void> was_made = made.get_future();
  SpeechMaker maker;
  maker.prepare = [] { return std::string(); };
  maker.make = [&made](const std::string&, const std::function<bool()>&) {
    made.set_value();
    return Synthesis{std::vector<std::int16_t>(4800, 1), Speaker::kRate, ""};
  };
  Speaker speaker;
  Speech speech(speaker, maker);
  speech.say("apple");
  ASSERT_EQ(was_made.wait_for(kDeadline), std::future_status::ready);
  speech.stop();
  const std::string note = speech.note();
  EXPECT_TRUE(note.empty() ||
              note == "nothing was spoken: no sound device could be opened (ALSA's \"default\")")
      << note;
}

// Without a device a word passes in silence too, and the program is told why once it ends.
TEST(Speech, WithoutADeviceNothingIsSpokenAndTheNoteSaysWhy) {
  const NoDevice no_device;
  Speaker speaker;
  Speech speech(speaker, kDefaultVoice);
  speech.say("apple");
  EXPECT_TRUE(eventually([&] { return !speech.note().empty(); }));
  EXPECT_EQ(speech.note(),
            "nothing was spoken: no sound device could be opened (ALSA's \"default\")");
}

// A voice that is not installed turns speech off from the start; the note names it.
TEST(Speech, AVoiceThatIsNotInstalledIsToldAndSaysNothing) {
  Speaker speaker;
  Speech speech(speaker, "xx-nowhere");
  speech.say("apple");
  EXPECT_EQ(speech.note(), "nothing was spoken: eSpeak NG has no voice \"xx-nowhere\"");
  EXPECT_FALSE(speaker.audible()) << "nothing went to the device";
}

}  // namespace
}  // namespace vantro
