#pragma once
// The words the program says: a card's English item made into speech by the synthesiser on a
// thread of its own and played through the speaker beside the tones. Neither call waits, so
// the screens, the keys and every clock go on as they would in silence. What cannot be had (the
// synthesiser's data, the voice, the device) turns speech off and is told as the program ends.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/host/speech/espeak_synthesiser.h"

namespace vantro {

class Speaker;

// What makes the words, on the speech thread: eSpeak NG in a voice in the program, a stand-in in
// the tests of the thread.
struct SpeechMaker {
  // Loads what speaking needs; why it cannot speak, or empty.
  std::function<std::string()> prepare;
  // The words of `text`, stopping early once `go_on` answers false.
  std::function<Synthesis(const std::string& text, const std::function<bool()>& go_on)> make;
};

// eSpeak NG speaking in `voice`; preparing it loads the rate converter its words go through too.
SpeechMaker espeak_maker(const std::string& voice);

class Speech {
 public:
  // Starts the thread, which loads the synthesiser at once; `voice` is an eSpeak NG voice name.
  Speech(Speaker& speaker, const std::string& voice);
  // The same, with its words made by `maker`.
  Speech(Speaker& speaker, SpeechMaker maker);
  // A word being made stops early; the thread ends before the speaker may go.
  ~Speech();
  Speech(const Speech&) = delete;
  Speech& operator=(const Speech&) = delete;

  // Says `cp932` (a card's English item), cutting short the word before it; nothing when it
  // holds no English letter.
  void say(std::string_view cp932);
  // Silences the word being said, or being made.
  void stop();

  // Why nothing (or nothing more) was said, for the user as the program ends; empty when
  // speech worked, or was never asked for. Waits for the synthesiser to have loaded, and a
  // moment for the device to open when a word went to it.
  std::string note() const;

 private:
  struct Request {
    std::string text;  // what the synthesiser reads
    std::uint64_t generation = 0;
    std::chrono::steady_clock::time_point asked;
  };

  void serve();
  // True while the word of `generation` is still wanted.
  bool wanted(std::uint64_t generation) const;
  void fail(std::string why);

  Speaker& speaker_;
  const SpeechMaker maker_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  // Guarded by `mutex_`:
  std::optional<Request> request_;  // the word to make next
  std::uint64_t generation_ = 0;    // counts every say and stop; a word of an older one is not said
  bool quit_ = false;
  bool prepared_ = false;  // the synthesiser has loaded, or failed to
  int words_said_ = 0;     // words handed to the speaker
  std::string failure_;    // why speech is off
  std::thread thread_;
};

}  // namespace vantro
