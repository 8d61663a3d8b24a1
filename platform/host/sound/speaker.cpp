#include "platform/host/sound/speaker.h"

#include <alsa/asoundlib.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

#include "platform/host/sound/alsa_library.h"
#include "platform/host/sound/speech_samples.h"
#include "platform/host/sound/tone_samples.h"

namespace vantro {
namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kRate = ToneSamples::kRate;
static_assert(Speaker::kRate == kRate, "words are given at the rate of the tones");
// Frames written at a time: 5 ms.
constexpr std::size_t kChunkFrames = 240;
constexpr auto kChunkTime = std::chrono::microseconds(kChunkFrames * 1000000 / kRate);
// Every start and stop is heard this late, so notes keep their lengths: a chunk is made once
// the clock has passed its last frame, when every event in it is known, and what is queued
// beyond that keeps a writer woken a little late from running dry.
constexpr std::int64_t kLeadFrames = 5 * kChunkFrames;
// The device buffer holds the lead with room to spare, so writes do not wait on it.
constexpr unsigned kBufferMicros = 60000;
// Silence the stream plays on after a tone or a word before it stops: longer than any pause
// inside an effect, so an effect plays as one stream.
constexpr std::uint64_t kHoldFrames = kRate;
// How long the first tone waits for the device to open, so that it keeps its length.
constexpr auto kOpenTime = std::chrono::milliseconds(250);
// How long the end of the program waits for the device to be let go of; a sound server that
// does not answer is left behind rather than holding up the terminal.
constexpr auto kLetGoTime = std::chrono::milliseconds(250);
// Events kept for a writer that cannot take them (a device still opening); the
// oldest go first, as they would be heard late or not at all.
constexpr std::size_t kMaxEvents = 256;

using Chunk = std::array<std::int16_t, kChunkFrames>;

// The sound library reports to stderr by default; nothing but the screen may write there.
void quiet(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
           const char* /*format*/, ...) {}

// The sound library, once a device is open: it was loaded to open it.
const AlsaLibrary& alsa() { return *alsa_library(); }

// Playback starts with the first chunk instead of a full buffer, so a short note keeps its length.
void start_at_first_chunk(snd_pcm_t* pcm) {
  snd_pcm_sw_params_t* params = nullptr;
  if (alsa().snd_pcm_sw_params_malloc(&params) != 0) return;
  if (alsa().snd_pcm_sw_params_current(pcm, params) == 0 &&
      alsa().snd_pcm_sw_params_set_start_threshold(pcm, params, kChunkFrames) == 0) {
    alsa().snd_pcm_sw_params(pcm, params);
  }
  alsa().snd_pcm_sw_params_free(params);
}

// The default device, or null when there is none (or no sound library). Opening does not wait
// for a busy device.
snd_pcm_t* open_device() {
  const AlsaLibrary* library = alsa_library();
  if (library == nullptr) return nullptr;
  library->snd_lib_error_set_handler(quiet);
  snd_pcm_t* pcm = nullptr;
  if (library->snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) != 0) {
    return nullptr;
  }
  if (library->snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate,
                                  1, kBufferMicros) != 0) {
    library->snd_pcm_close(pcm);
    return nullptr;
  }
  start_at_first_chunk(pcm);
  return pcm;
}

// Where the clock stands in a stream: the frame `base` is heard `kLeadFrames` after `anchor`.
struct Timeline {
  Clock::time_point anchor;
  std::uint64_t base = 0;

  // The frame at which what was asked at `time` is heard.
  std::uint64_t frame_of(Clock::time_point time) const {
    const std::int64_t frame = static_cast<std::int64_t>(base) + kLeadFrames +
                               frames_in(std::chrono::nanoseconds(time - anchor));
    return frame > 0 ? static_cast<std::uint64_t>(frame) : 0;
  }
  // When every event in the chunk that opens at frame `position` is known.
  Clock::time_point due(std::uint64_t position) const {
    const std::int64_t last = static_cast<std::int64_t>(position - base) +
                              static_cast<std::int64_t>(kChunkFrames) - kLeadFrames;
    return anchor + std::chrono::duration_cast<Clock::duration>(time_of(last));
  }
};

}  // namespace

// What was asked of the speaker, and when: a tone's start, or its stop when `hertz` is 0; a
// word, or a hush when it has no samples.
struct Speaker::Event {
  enum class Kind { tone, speech };
  Kind kind = Kind::tone;
  Clock::time_point at;
  double hertz = 0;
  std::vector<std::int16_t> word;

  bool is_silence() const { return kind == Kind::tone ? hertz == 0 : word.empty(); }
};

struct Speaker::State {
  enum class Device { opening, open, none };

  std::mutex mutex;
  std::condition_variable changed;
  // Guarded by `mutex`:
  std::deque<Event> events;  // asked for and not yet handed to a stream
  bool quit = false;
  Device device = Device::opening;
  bool done = false;  // the writer has let go of the device

  void serve();  // the writer thread

 private:
  bool stream(snd_pcm_t* pcm);
  bool hand_over(ToneSamples& tones, SpeechSamples& speech, const Timeline& timeline);
  bool quitting();
};

void Speaker::State::serve() {
  snd_pcm_t* pcm = open_device();
  {
    const std::lock_guard lock(mutex);
    device = pcm != nullptr ? Device::open : Device::none;
    if (pcm == nullptr) events.clear();
  }
  changed.notify_all();
  while (pcm != nullptr) {
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [this] { return quit || !events.empty(); });
      if (quit) break;
      // Silence asked for with nothing sounding asks nothing of the device.
      while (!events.empty() && events.front().is_silence()) events.pop_front();
      if (events.empty()) continue;
    }
    if (!stream(pcm)) {
      const std::lock_guard lock(mutex);
      events.clear();  // the device failed: the next start tries it again
    }
    alsa().snd_pcm_drop(pcm);
  }
  if (pcm != nullptr) alsa().snd_pcm_close(pcm);
  {
    const std::lock_guard lock(mutex);
    done = true;
  }
  changed.notify_all();
}

// Plays from the first tone or word waiting until a held silence or the end; false when the
// device fails.
bool Speaker::State::stream(snd_pcm_t* pcm) {
  if (alsa().snd_pcm_prepare(pcm) < 0) return false;
  ToneSamples tones(kHoldFrames);
  SpeechSamples speech;
  // Chunks are made by the clock rather than as fast as the device takes them: a device that
  // never blocks (a file, the null device) still gets sound in real time.
  Timeline timeline{Clock::now(), 0};
  Chunk chunk{};
  std::size_t made = 0;     // frames of `chunk` made
  std::size_t written = 0;  // frames of `chunk` written
  for (;;) {
    if (written == made) {
      if (tones.ended()) return true;
      std::this_thread::sleep_until(timeline.due(tones.position()));
      if (!hand_over(tones, speech, timeline)) return true;
      if (speech.pending()) tones.keep_open();
      made = tones.render(chunk);
      speech.mix(std::span(chunk).first(made));
      written = 0;
      if (made == 0) return true;
    }
    const snd_pcm_sframes_t result =
        alsa().snd_pcm_writei(pcm, chunk.data() + written, made - written);
    if (result > 0) {
      written += static_cast<std::size_t>(result);
      continue;
    }
    if (result == 0 || result == -EAGAIN) {
      // The device is full, or stalled: wait a chunk, but never past the end of the program.
      std::this_thread::sleep_for(kChunkTime);
      if (quitting()) return true;
      continue;
    }
    // After an underrun the stream goes on from the frames not yet written, with the lead
    // queued afresh.
    if (alsa().snd_pcm_recover(pcm, static_cast<int>(result), 1) < 0) return false;
    timeline = {Clock::now(), tones.position() - (made - written)};
  }
}

// Gives the stream what was asked since the last chunk; false when the program is ending.
bool Speaker::State::hand_over(ToneSamples& tones, SpeechSamples& speech,
                               const Timeline& timeline) {
  const std::lock_guard lock(mutex);
  if (quit) return false;
  for (Event& event : events) {
    const std::uint64_t frame = timeline.frame_of(event.at);
    if (event.kind == Event::Kind::speech) {
      speech.say(frame, std::move(event.word));
    } else if (event.hertz == 0) {
      tones.stop(frame);
    } else {
      tones.start(frame, event.hertz);
    }
  }
  events.clear();
  return true;
}

bool Speaker::State::quitting() {
  const std::lock_guard lock(mutex);
  return quit;
}

Speaker::Speaker() : state_(std::make_shared<State>()) {}

Speaker::~Speaker() {
  if (!launched_) return;
  bool let_go = false;
  {
    std::unique_lock lock(state_->mutex);
    state_->quit = true;
    state_->changed.notify_all();
    let_go = state_->changed.wait_for(lock, kLetGoTime, [this] { return state_->done; });
  }
  // A writer stuck in the device keeps its own share of the state and ends with the program.
  if (let_go) {
    writer_.join();
  } else {
    writer_.detach();
  }
}

void Speaker::launch() {
  std::call_once(launch_once_, [this] {
    writer_ = std::thread([state = state_] { state->serve(); });
    launched_ = true;
  });
}

void Speaker::start(double hertz) {
  launch();
  // The first tone is stamped once the device is open, so that it keeps its length; a device
  // that does not open in that time holds up no later tone.
  if (!first_tone_asked_) audible(kOpenTime);
  first_tone_asked_ = true;
  ask({Event::Kind::tone, Clock::now(), hertz > 0 ? hertz : 0, {}});
}

void Speaker::stop() {
  if (launched_) ask({Event::Kind::tone, Clock::now(), 0, {}});
}

void Speaker::say(std::vector<std::int16_t> word, Clock::time_point asked) {
  launch();
  ask({Event::Kind::speech, asked, 0, std::move(word)});
}

void Speaker::hush() {
  if (launched_) ask({Event::Kind::speech, Clock::now(), 0, {}});
}

void Speaker::ask(Event event) {
  {
    const std::lock_guard lock(state_->mutex);
    if (state_->device == State::Device::none) return;
    if (state_->events.size() == kMaxEvents) state_->events.pop_front();
    state_->events.push_back(std::move(event));
  }
  state_->changed.notify_all();
}

bool Speaker::without_device() const {
  const std::lock_guard lock(state_->mutex);
  return state_->device == State::Device::none;
}

bool Speaker::audible(std::chrono::milliseconds wait) const {
  std::unique_lock lock(state_->mutex);
  state_->changed.wait_for(lock, wait, [this] { return state_->device != State::Device::opening; });
  return state_->device == State::Device::open;
}

}  // namespace vantro
