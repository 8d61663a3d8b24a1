#pragma once
// The PC speaker on the sound card, and the words said beside it: a square wave and speech
// through the default ALSA device. A writer thread owns the device and does every call to it,
// so the program never waits on a sound server. It stamps each start and stop with the time it
// was asked and hands it to the sample generators, which place it in the stream to the frame;
// the stream plays on in silence for a moment after a tone or a word, so the notes and pauses
// of an effect keep their lengths. A tone always wins: it cuts short a word it meets. Without a
// device the tones and the words pass in silence.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vantro {

class Speaker {
 public:
  Speaker();
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // The rate of the stream: a word is given at this rate.
  static constexpr unsigned kRate = 48000;

  // Starts a square wave of `hertz` (a running tone changes its pitch). The first tone waits a
  // little for the device to open; after that neither call waits. Called from one thread.
  void start(double hertz);
  void stop();

  // Says `word`, samples at kRate, from the moment `asked` on (at once when that has passed),
  // cutting short a word still being said. Never waits, not even for the device to open. May
  // be called from any thread.
  void say(std::vector<std::int16_t> word, std::chrono::steady_clock::time_point asked);
  // Silences the word being said.
  void hush();

  // Waits up to `wait` for the device to open; true when it is open and tones are heard.
  bool audible(std::chrono::milliseconds wait = {}) const;
  // True once the device has been found missing: nothing will be heard.
  bool without_device() const;

 private:
  struct State;  // shared with the writer, which may outlive the speaker on a stuck device
  struct Event;
  void launch();
  void ask(Event event);

  std::shared_ptr<State> state_;
  std::once_flag launch_once_;
  std::atomic<bool> launched_ = false;
  bool first_tone_asked_ = false;  // start() is called from one thread only
  std::thread writer_;
};

}  // namespace vantro
