#pragma once
// The PC speaker on the sound card: a square wave through the default ALSA device, played by
// a small writer thread while a tone sounds. Without a device the tones pass in silence.

#include <atomic>
#include <memory>
#include <thread>

namespace vantro {

class Speaker {
 public:
  Speaker();
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // Starts a square wave of `hertz` (a running tone changes its pitch); opens the device the
  // first time it is asked.
  void start(double hertz);
  void stop();

  // True when a device is open and tones are heard.
  bool audible() const { return device_ != nullptr; }

 private:
  struct Device;
  void play();  // the writer thread

  bool tried_ = false;
  std::unique_ptr<Device> device_;
  std::thread writer_;
  std::atomic<bool> sounding_{false};
  std::atomic<double> hertz_{0};
};

}  // namespace vantro
