#pragma once
// The speaker's sound as samples, with no clock of its own: tones start and stop at the frames
// they are given, and the stream of a square wave at 48 kHz comes out to the sample, so what is
// heard is decided here and tested exactly. The writer thread only tells it the frames.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

namespace vantro {

class ToneSamples {
 public:
  static constexpr unsigned kRate = 48000;
  static constexpr std::int16_t kAmplitude = 6000;

  // `hold_frames`: the silence after the last tone at which the stream ends.
  explicit ToneSamples(std::uint64_t hold_frames) : hold_frames_(hold_frames) {}

  // From `frame` on, a square wave of `hertz` that opens on the top of its wave, or goes on
  // from where a sounding tone's wave is; silence when the pitch is not one a square wave of
  // this rate can carry. A frame already made takes effect at the next one. Events come in
  // the order of their frames.
  void start(std::uint64_t frame, double hertz);
  // From `frame` on, silence.
  void stop(std::uint64_t frame);
  // Counts the silence after the last tone afresh from the next frame: what else the stream
  // plays beside the tones (a word being said) keeps it from ending.
  void keep_open() { silent_frames_ = 0; }

  // Makes the next frames into `out`; fewer than it holds only at the end of the stream, once
  // the silence after the last tone has lasted the hold and no event waits.
  std::size_t render(std::span<std::int16_t> out);

  std::uint64_t position() const { return position_; }
  bool ended() const { return ended_; }

 private:
  struct Event {
    std::uint64_t frame;
    std::uint64_t step;  // 0 for silence
  };

  void apply_due_events();

  std::uint64_t hold_frames_;
  std::deque<Event> events_;
  std::uint64_t position_ = 0;
  std::uint64_t step_ = 0;   // phase advance a frame, in thousandths of a hertz; 0 is silence
  std::uint64_t phase_ = 0;  // position in the period, 0 to kPhaseUnits
  std::uint64_t silent_frames_ = 0;
  bool ended_ = false;
};

// The frames of `rate` that fit in `time`, rounded down; negative for a time before.
std::int64_t frames_in(std::chrono::nanoseconds time, unsigned rate = ToneSamples::kRate);
// The time that `frames` take, rounded up to the nanosecond.
std::chrono::nanoseconds time_of(std::int64_t frames, unsigned rate = ToneSamples::kRate);

}  // namespace vantro
