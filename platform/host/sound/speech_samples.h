#pragma once
// The words a stream plays beside the speaker's tones, with no clock of its own: a word, already
// at the device's rate, starts at the frame it is given and plays to its end unless a stop, the
// next word or a tone cuts it short. The writer thread only tells it the frames.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace vantro {

class SpeechSamples {
 public:
  // From `frame` on (or from the first frame not yet mixed), the word `samples`, which ends a
  // word still being said. Events come in the order of their frames.
  void say(std::uint64_t frame, std::vector<std::int16_t> samples);
  // From `frame` on, silence.
  void stop(std::uint64_t frame);

  // Puts the word into `out`, the stream's next frames as the tones made them: into the frames
  // that hold silence, and never after one that holds a tone (a square wave never rests on 0),
  // since a tone always wins: the word it meets ends there.
  void mix(std::span<std::int16_t> out);

  // A word is being said, or waits for its frame.
  bool pending() const { return next_ < word_.size() || !events_.empty(); }
  std::uint64_t position() const { return position_; }

 private:
  struct Event {
    std::uint64_t frame;
    std::vector<std::int16_t> samples;  // empty for a stop
  };

  void apply_due_events();

  std::deque<Event> events_;
  std::vector<std::int16_t> word_;
  std::size_t next_ = 0;  // the sample of `word_` the next frame plays
  std::uint64_t position_ = 0;
};

}  // namespace vantro
