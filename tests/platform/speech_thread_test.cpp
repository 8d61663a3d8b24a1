// The speech thread and the program's thread where they meet: a say or a stop asked while the
// thread is making a word. The stand-in for the synthesiser holds its word until the speech
// object tells it to give up, so each call lands in the middle of a synthesis on any machine,
// and under ThreadSanitizer the test fails if the word's state is read or written unguarded.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/host/sound/speaker.h"
#include "platform/host/speech/speech.h"

namespace vantro {
namespace {

// Far longer than anything here takes on the busiest machine: a deadline for a state that must
// come, never a measure of how soon it does.
constexpr auto kDeadline = std::chrono::seconds(30);

// What the stand-in was asked to make, and which words it has finished. It makes no samples, so
// nothing reaches the speaker, which never opens a device.
class HeldWords {
 public:
  // A word `held` is made until the speech object gives it up; any other word at once.
  explicit HeldWords(std::string held) : held_(std::move(held)) {}

  SpeechMaker maker() {
    SpeechMaker maker;
    maker.prepare = [] { return std::string(); };
    maker.make = [this](const std::string& text, const std::function<bool()>& go_on) {
      {
        const std::lock_guard lock(mutex_);
        asked_.push_back(text);
      }
      changed_.notify_all();
      // Asks the speech object alone, as the synthesiser does: nothing else orders this thread
      // after the test's.
      bool given_up = false;
      while (text == held_ && !given_up) {
        given_up = !go_on();
        std::this_thread::yield();
      }
      {
        const std::lock_guard lock(mutex_);
        finished_.push_back(text);
      }
      changed_.notify_all();
      return Synthesis{{}, Speaker::kRate, ""};
    };
    return maker;
  }

  // Waits until `count` words have been asked for; false at the deadline.
  bool asked(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kDeadline, [&] { return asked_.size() >= count; });
  }
  // Waits until `count` words have been finished, and gives them; fewer at the deadline.
  std::vector<std::string> finished(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kDeadline, [&] { return finished_.size() >= count; });
    return finished_;
  }

 private:
  const std::string held_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> asked_;
  std::vector<std::string> finished_;
};

TEST(SpeechThread, AStopDuringSynthesisEndsTheWord) {
  HeldWords words("apple");
  Speaker speaker;
  Speech speech(speaker, words.maker());
  speech.say("apple");
  ASSERT_TRUE(words.asked(1));
  speech.stop();
  EXPECT_EQ(words.finished(1), std::vector<std::string>{"apple"}) << "the stop never reached it";
  EXPECT_EQ(speech.note(), "");
}

TEST(SpeechThread, ASayDuringSynthesisCutsTheWordShortAndTheNewOneIsMade) {
  HeldWords words("apple");
  Speaker speaker;
  Speech speech(speaker, words.maker());
  speech.say("apple");
  ASSERT_TRUE(words.asked(1));
  speech.say("banana");
  EXPECT_EQ(words.finished(2), (std::vector<std::string>{"apple", "banana"}));
  EXPECT_EQ(speech.note(), "");
}

// A synthesis that fails turns speech off from the speech thread, and the program's thread, which
// may ask for the note at any moment, reads why.
TEST(SpeechThread, AFailedSynthesisTurnsSpeechOffAndTheNoteSaysWhy) {
  SpeechMaker maker;
  maker.prepare = [] { return std::string(); };
  maker.make = [](const std::string&, const std::function<bool()>&) {
    return Synthesis{{}, 0, "the synthesiser broke"};
  };
  Speaker speaker;
  Speech speech(speaker, maker);
  speech.say("apple");
  const auto until = std::chrono::steady_clock::now() + kDeadline;
  std::string note;
  while ((note = speech.note()).empty() && std::chrono::steady_clock::now() < until) {
    std::this_thread::yield();
  }
  EXPECT_EQ(note, "nothing was spoken: the synthesiser broke");
}

}  // namespace
}  // namespace vantro
