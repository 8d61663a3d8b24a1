#include "platform/host/speaker.h"

#include <alsa/asoundlib.h>

#include <array>
#include <cstdint>

namespace vantro {
namespace {

constexpr unsigned kRate = 48000;
constexpr unsigned kLatencyMicros = 20000;
// Frames written at a time: 5 ms, so a stop is heard within a few milliseconds.
constexpr std::size_t kChunkFrames = 240;
constexpr std::int16_t kAmplitude = 6000;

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

}  // namespace

struct Speaker::Device {
  snd_pcm_t* pcm = nullptr;
  double phase = 0;  // position in the current period, 0..1
  ~Device() {
    if (pcm != nullptr) snd_pcm_close(pcm);
  }
};

Speaker::Speaker() = default;

Speaker::~Speaker() { stop(); }

void Speaker::start(double hertz) {
  hertz_ = hertz;
  if (!tried_) {
    tried_ = true;
    snd_lib_error_set_handler(quiet);
    auto device = std::make_unique<Device>();
    if (snd_pcm_open(&device->pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) == 0 &&
        snd_pcm_set_params(device->pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate,
                           1, kLatencyMicros) == 0) {
      start_at_first_chunk(device->pcm);
      device_ = std::move(device);
    }
  }
  if (!device_ || sounding_) return;
  if (writer_.joinable()) writer_.join();
  snd_pcm_prepare(device_->pcm);
  sounding_ = true;
  writer_ = std::thread([this] { play(); });
}

void Speaker::stop() {
  sounding_ = false;
  if (writer_.joinable()) writer_.join();
  if (device_) snd_pcm_drop(device_->pcm);
}

void Speaker::play() {
  std::array<std::int16_t, kChunkFrames> chunk{};
  while (sounding_) {
    const double step = hertz_ / kRate;
    for (std::int16_t& sample : chunk) {
      sample = device_->phase < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
      device_->phase += step;
      device_->phase -= static_cast<double>(static_cast<int>(device_->phase));
    }
    snd_pcm_sframes_t written = snd_pcm_writei(device_->pcm, chunk.data(), chunk.size());
    if (written < 0) written = snd_pcm_recover(device_->pcm, static_cast<int>(written), 1);
    if (written < 0) return;  // the device failed: the rest of the tone is silent
  }
}

}  // namespace vantro
