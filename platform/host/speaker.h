#pragma once
// The PC speaker on the sound card: a square wave through the default ALSA device. A writer
// thread owns the device and does every call to it, so the program never waits on a sound
// server. It stamps each start and stop with the time it was asked and hands it to the sample
// generator, which places it in the stream to the frame; the stream plays on in silence for a
// moment after a tone, so the notes and pauses of an effect keep their lengths. Without a
// device the tones pass in silence.

#include <chrono>
#include <memory>
#include <thread>

namespace vantro {

class Speaker {
 public:
  Speaker();
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // Starts a square wave of `hertz` (a running tone changes its pitch). The device opens the
  // first time it is asked, which waits a little for it; after that neither call waits.
  void start(double hertz);
  void stop();

  // Waits up to `wait` for the device to open; true when it is open and tones are heard.
  bool audible(std::chrono::milliseconds wait = {}) const;

 private:
  struct State;  // shared with the writer, which may outlive the speaker on a stuck device
  void ask(double hertz);

  std::shared_ptr<State> state_;
  std::thread writer_;
};

}  // namespace vantro
