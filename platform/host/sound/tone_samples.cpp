#include "platform/host/sound/tone_samples.h"

#include <algorithm>
#include <cmath>

namespace vantro {
namespace {

// The phase counts thousandths of a hertz, so a pitch of whole (or thousandths of) hertz
// repeats exactly and no rounding drifts over a long tone.
constexpr std::uint64_t kPhaseUnits = std::uint64_t{ToneSamples::kRate} * 1000;

// The phase advance a frame for `hertz`; 0 (silence) for a pitch of none, below it, or at half
// the rate or above, where a square wave of this rate is noise rather than a tone.
std::uint64_t step_of(double hertz) {
  if (!(hertz > 0) || hertz >= ToneSamples::kRate / 2.0) return 0;
  return static_cast<std::uint64_t>(std::llround(hertz * 1000));
}

constexpr std::int64_t kNanosPerSecond = 1000000000;

// `a / b` rounded down and up, for a positive `b`.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return q * b > a ? q - 1 : q;
}
std::int64_t ceil_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return q * b < a ? q + 1 : q;
}

}  // namespace

void ToneSamples::start(std::uint64_t frame, double hertz) {
  std::uint64_t at = std::max(frame, position_);
  if (!events_.empty()) at = std::max(at, events_.back().frame);
  events_.push_back({at, step_of(hertz)});
}

void ToneSamples::stop(std::uint64_t frame) { start(frame, 0); }

void ToneSamples::apply_due_events() {
  while (!events_.empty() && events_.front().frame <= position_) {
    step_ = events_.front().step;
    if (step_ == 0) phase_ = 0;  // the next tone opens on the top of its wave
    events_.pop_front();
  }
}

std::size_t ToneSamples::render(std::span<std::int16_t> out) {
  std::size_t made = 0;
  while (made < out.size() && !ended_) {
    apply_due_events();
    if (step_ == 0 && events_.empty() && silent_frames_ >= hold_frames_) {
      ended_ = true;
      break;
    }
    std::uint64_t run = out.size() - made;
    if (!events_.empty()) run = std::min(run, events_.front().frame - position_);
    const std::span<std::int16_t> part = out.subspan(made, run);
    if (step_ == 0) {
      // Without an event to come, the stream ends exactly when the hold is over.
      if (events_.empty()) run = std::min(run, hold_frames_ - silent_frames_);
      std::fill_n(part.begin(), run, std::int16_t{0});
      silent_frames_ += run;
    } else {
      for (std::int16_t& sample : part) {
        sample = 2 * phase_ < kPhaseUnits ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
        phase_ += step_;
        if (phase_ >= kPhaseUnits) phase_ -= kPhaseUnits;
      }
      silent_frames_ = 0;
    }
    position_ += run;
    made += run;
  }
  return made;
}

std::int64_t frames_in(std::chrono::nanoseconds time, unsigned rate) {
  const std::int64_t nanos = time.count();
  const std::int64_t seconds = floor_div(nanos, kNanosPerSecond);
  const std::int64_t rest = nanos - seconds * kNanosPerSecond;
  return seconds * rate + rest * rate / kNanosPerSecond;
}

std::chrono::nanoseconds time_of(std::int64_t frames, unsigned rate) {
  const std::int64_t seconds = floor_div(frames, rate);
  const std::int64_t rest = frames - seconds * rate;
  return std::chrono::nanoseconds(seconds * kNanosPerSecond +
                                  ceil_div(rest * kNanosPerSecond, rate));
}

}  // namespace vantro
