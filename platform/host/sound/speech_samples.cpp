#include "platform/host/sound/speech_samples.h"

#include <algorithm>
#include <utility>

namespace vantro {

void SpeechSamples::say(std::uint64_t frame, std::vector<std::int16_t> samples) {
  std::uint64_t at = std::max(frame, position_);
  if (!events_.empty()) at = std::max(at, events_.back().frame);
  events_.push_back({at, std::move(samples)});
}

void SpeechSamples::stop(std::uint64_t frame) { say(frame, {}); }

void SpeechSamples::apply_due_events() {
  while (!events_.empty() && events_.front().frame <= position_) {
    word_ = std::move(events_.front().samples);
    next_ = 0;
    events_.pop_front();
  }
}

void SpeechSamples::mix(std::span<std::int16_t> out) {
  for (std::int16_t& sample : out) {
    apply_due_events();
    if (next_ < word_.size()) {
      if (sample != 0) {
        word_.clear();
        next_ = 0;
      } else {
        sample = word_[next_++];
      }
    }
    ++position_;
  }
}

}  // namespace vantro
