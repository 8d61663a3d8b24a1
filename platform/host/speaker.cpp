#include "platform/host/speaker.h"

#include <alsa/asoundlib.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace vantro {
namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kRate = 48000;
// Frames written at a time: 5 ms, the step in which a tone starts and stops.
constexpr std::size_t kChunkFrames = 240;
constexpr auto kChunkTime = std::chrono::microseconds(kChunkFrames * 1000000 / kRate);
// The writer keeps this much sound queued ahead of the clock: every start and stop is heard
// this late, so notes keep their lengths, and a writer woken a little late does not run dry.
constexpr std::size_t kLeadFrames = 4 * kChunkFrames;
// The device buffer holds the lead with room to spare, so writes do not wait on it.
constexpr unsigned kBufferMicros = 60000;
// Silence the stream plays on after a tone before it stops: longer than any pause inside an
// effect, so an effect plays as one stream.
constexpr std::size_t kHoldFrames = kRate;
// How long the first tone waits for the device to open, so that it keeps its length.
constexpr auto kOpenTime = std::chrono::milliseconds(250);
// How long the end of the program waits for the device to be let go of; a sound server that
// does not answer is left behind rather than holding up the terminal.
constexpr auto kLetGoTime = std::chrono::milliseconds(250);
constexpr std::int16_t kAmplitude = 6000;

using Chunk = std::array<std::int16_t, kChunkFrames>;

// The sound library reports to stderr by default; nothing but the screen may write there.
void quiet(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
           const char* /*format*/, ...) {}

// Playback starts with the first chunk instead of a full buffer, so a short note keeps its length.
void start_at_first_chunk(snd_pcm_t* pcm) {
  snd_pcm_sw_params_t* params = nullptr;
  if (snd_pcm_sw_params_malloc(&params) != 0) return;
  if (snd_pcm_sw_params_current(pcm, params) == 0 &&
      snd_pcm_sw_params_set_start_threshold(pcm, params, kChunkFrames) == 0) {
    snd_pcm_sw_params(pcm, params);
  }
  snd_pcm_sw_params_free(params);
}

// The default device, or null when there is none. Opening does not wait for a busy device.
snd_pcm_t* open_device() {
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) != 0) return nullptr;
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                         kBufferMicros) != 0) {
    snd_pcm_close(pcm);
    return nullptr;
  }
  start_at_first_chunk(pcm);
  return pcm;
}

// One chunk of a square wave of `hertz` going on from `phase` (a position in the period,
// 0..1), or of silence when `hertz` is 0.
void fill(Chunk& chunk, double hertz, double& phase) {
  if (hertz == 0) {
    chunk.fill(0);
    phase = 0;  // the next tone starts at the top of its wave
    return;
  }
  const double step = hertz / kRate;
  for (std::int16_t& sample : chunk) {
    sample = phase < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
    phase += step;
    phase -= std::floor(phase);
  }
}

// When the frame `frames - kLeadFrames` is due to be heard, counted from `anchor`.
Clock::time_point due_time(Clock::time_point anchor, std::uint64_t frames) {
  if (frames <= kLeadFrames) return anchor;
  const auto micros = (frames - kLeadFrames) * 1000000 / kRate;
  return anchor + std::chrono::microseconds(static_cast<std::int64_t>(micros));
}

}  // namespace

struct Speaker::State {
  enum class Device { opening, open, none };

  std::mutex mutex;
  std::condition_variable changed;
  // Guarded by `mutex`:
  double hertz = 0;          // the tone now asked for, 0 between tones
  double started_hertz = 0;  // the pitch of the latest start
  std::uint64_t starts = 0;  // starts asked for so far
  bool quit = false;
  Device device = Device::opening;
  bool done = false;  // the writer has let go of the device
  // The writer's own:
  std::uint64_t seen_starts = 0;

  void serve();  // the writer thread

 private:
  bool stream(snd_pcm_t* pcm);
  bool next_pitch(std::size_t silent_frames, double& pitch);
  bool quitting();
};

void Speaker::State::serve() {
  snd_pcm_t* pcm = open_device();
  {
    const std::lock_guard lock(mutex);
    device = pcm != nullptr ? Device::open : Device::none;
  }
  changed.notify_all();
  while (pcm != nullptr) {
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [this] { return quit || starts != seen_starts; });
      if (quit) break;
    }
    if (!stream(pcm)) {
      const std::lock_guard lock(mutex);
      seen_starts = starts;  // the device failed: the next start tries it again
    }
    snd_pcm_drop(pcm);
  }
  if (pcm != nullptr) snd_pcm_close(pcm);
  {
    const std::lock_guard lock(mutex);
    done = true;
  }
  changed.notify_all();
}

// Plays from the latest start until a held silence or the end; false when the device fails.
bool Speaker::State::stream(snd_pcm_t* pcm) {
  if (snd_pcm_prepare(pcm) < 0) return false;
  Chunk chunk{};
  std::size_t done_frames = kChunkFrames;  // frames of `chunk` already written
  double phase = 0;
  double pitch = 0;
  // Chunks are written by the clock rather than as fast as the device takes them: a device
  // that never blocks (a file, the null device) still gets sound in real time.
  Clock::time_point anchor = Clock::now();
  std::uint64_t frames = 0;
  std::size_t silent_frames = 0;
  for (;;) {
    if (done_frames == kChunkFrames) {
      std::this_thread::sleep_until(due_time(anchor, frames));
      if (frames < kLeadFrames) {
        // The stream opens with the lead in silence, so its first tone is heard as late as
        // every later start and stop, and keeps its length too.
        chunk.fill(0);
      } else {
        if (!next_pitch(silent_frames, pitch)) return true;
        fill(chunk, pitch, phase);
        silent_frames = pitch == 0 ? silent_frames + kChunkFrames : 0;
      }
      done_frames = 0;
    }
    const snd_pcm_sframes_t written =
        snd_pcm_writei(pcm, chunk.data() + done_frames, kChunkFrames - done_frames);
    if (written > 0) {
      done_frames += static_cast<std::size_t>(written);
      frames += static_cast<std::uint64_t>(written);
      continue;
    }
    if (written == 0 || written == -EAGAIN) {
      // The device is full, or stalled: wait a chunk, but never past the end of the program.
      std::this_thread::sleep_for(kChunkTime);
      if (quitting()) return true;
      continue;
    }
    // After an underrun the stream starts again, with the lead queued afresh.
    if (snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0) return false;
    anchor = Clock::now();
    frames = 0;
  }
}

// The pitch of the next chunk; false when the stream should end. Every start is heard for a
// chunk at least, however soon it is stopped.
bool Speaker::State::next_pitch(std::size_t silent_frames, double& pitch) {
  const std::lock_guard lock(mutex);
  if (quit) return false;
  if (starts != seen_starts) {
    seen_starts = starts;
    pitch = started_hertz;
    return true;
  }
  if (hertz == 0 && silent_frames >= kHoldFrames) return false;
  pitch = hertz;
  return true;
}

bool Speaker::State::quitting() {
  const std::lock_guard lock(mutex);
  return quit;
}

Speaker::Speaker() : state_(std::make_shared<State>()) {}

Speaker::~Speaker() {
  if (!writer_.joinable()) return;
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

void Speaker::start(double hertz) {
  const bool first = !writer_.joinable();
  if (first) {
    snd_lib_error_set_handler(quiet);
    writer_ = std::thread([state = state_] { state->serve(); });
  }
  {
    const std::lock_guard lock(state_->mutex);
    // Beyond half the rate a square wave of this rate is noise, not a tone.
    state_->hertz = hertz > 0 && hertz < kRate / 2.0 ? hertz : 0;
    state_->started_hertz = state_->hertz;
    ++state_->starts;
  }
  state_->changed.notify_all();
  if (first) audible(kOpenTime);
}

void Speaker::stop() {
  const std::lock_guard lock(state_->mutex);
  state_->hertz = 0;
}

bool Speaker::audible(std::chrono::milliseconds wait) const {
  std::unique_lock lock(state_->mutex);
  state_->changed.wait_for(lock, wait, [this] { return state_->device != State::Device::opening; });
  return state_->device == State::Device::open;
}

}  // namespace vantro
