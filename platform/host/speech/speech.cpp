#include "platform/host/speech/speech.h"

#include <utility>
#include <vector>

#include "platform/host/sound/rate_conversion.h"
#include "platform/host/sound/speaker.h"
#include "platform/spoken_text.h"

namespace vantro {

namespace {
// How long the end of the program waits for a device still opening, to tell whether there is one.
constexpr auto kDeviceWait = std::chrono::milliseconds(250);
}  // namespace

SpeechMaker espeak_maker(const std::string& voice) {
  SpeechMaker maker;
  maker.prepare = [voice] {
    std::string why = prepare_voice(voice);
    if (why.empty()) why = rate_conversion_failure();
    return why;
  };
  maker.make = [voice](const std::string& text, const std::function<bool()>& go_on) {
    return synthesise(voice, text, go_on);
  };
  return maker;
}

Speech::Speech(Speaker& speaker, const std::string& voice) : Speech(speaker, espeak_maker(voice)) {}

Speech::Speech(Speaker& speaker, SpeechMaker maker)
    : speaker_(speaker), maker_(std::move(maker)), thread_([this] { serve(); }) {}

Speech::~Speech() {
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void Speech::say(std::string_view cp932) {
  std::string text = spoken_text(cp932);
  if (text.empty()) return;
  {
    const std::lock_guard lock(mutex_);
    if (!failure_.empty()) return;
    request_ = Request{std::move(text), ++generation_, std::chrono::steady_clock::now()};
    // The word before it ends where this one was asked, even if this one comes late.
    speaker_.hush();
  }
  changed_.notify_all();
}

void Speech::stop() {
  const std::lock_guard lock(mutex_);
  ++generation_;
  request_.reset();
  speaker_.hush();
}

std::string Speech::note() const {
  int words_said = 0;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return prepared_; });
    if (!failure_.empty()) {
      return (words_said_ == 0 ? "nothing was spoken: " : "speech stopped: ") + failure_;
    }
    words_said = words_said_;
  }
  if (words_said > 0 && !speaker_.audible(kDeviceWait) && speaker_.without_device()) {
    return "nothing was spoken: no sound device could be opened (ALSA's \"default\")";
  }
  return "";
}

bool Speech::wanted(std::uint64_t generation) const {
  const std::lock_guard lock(mutex_);
  return !quit_ && generation == generation_;
}

void Speech::fail(std::string why) {
  const std::lock_guard lock(mutex_);
  if (failure_.empty()) failure_ = std::move(why);
  request_.reset();
}

void Speech::serve() {
  // Loading takes a moment; it is done before the first word is wanted.
  std::string why = maker_.prepare();
  const bool ready = why.empty();
  {
    const std::lock_guard lock(mutex_);
    prepared_ = true;
    failure_ = std::move(why);
  }
  changed_.notify_all();
  if (!ready) return;
  for (;;) {
    Request request;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return quit_ || request_.has_value(); });
      if (quit_) return;
      request = std::move(*request_);
      request_.reset();
    }
    const std::uint64_t generation = request.generation;
    const Synthesis made =
        maker_.make(request.text, [this, generation] { return wanted(generation); });
    if (!made.failure.empty()) {
      fail(made.failure);
      return;
    }
    std::vector<std::int16_t> word = convert_rate(made.samples, made.rate, Speaker::kRate);
    const std::lock_guard lock(mutex_);
    // Checked and handed over under the lock, so a stop asked meanwhile is never overtaken.
    if (quit_ || generation != generation_ || word.empty()) continue;
    speaker_.say(std::move(word), request.asked);
    ++words_said_;
  }
}

}  // namespace vantro
