// The one synthesiser of the process, shared by the threads that speak: its voice is prepared and
// set for each word under its lock, so two threads asking at once each get their word in their
// voice.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/speech/espeak_synthesiser.h"

namespace vantro {
namespace {

// The length of "apple" in `voice`; 0 when it cannot be said. The synthesiser varies a word a
// little each time, but each voice keeps to its own length.
long said(const char* voice) {
  const Synthesis made = synthesise(voice, "apple", [] { return true; });
  return made.failure.empty() ? static_cast<long>(made.samples.size()) : 0;
}

// Whether `length` is nearer `own` than `other`.
bool nearer(long length, long own, long other) {
  return std::labs(length - own) < std::labs(length - other);
}

TEST(SynthesiserThreads, TwoThreadsAtOnceEachGetTheirWordInTheirVoice) {
  const long american = said("en-us");
  const long british = said("en");
  if (american == 0 || british == 0) GTEST_SKIP() << "no en-us and en voices here";
  ASSERT_GT(std::labs(american - british), 200) << "the two voices say it alike";

  constexpr int kWords = 4;
  std::vector<long> from_other(kWords);
  std::thread other([&from_other] {
    for (long& length : from_other) {
      EXPECT_EQ(prepare_voice("en"), "");  // as a program checks its voice before it speaks
      length = said("en");
    }
  });
  std::vector<long> from_this(kWords);
  for (long& length : from_this) length = said("en-us");
  other.join();
  for (int i = 0; i < kWords; ++i) {
    EXPECT_TRUE(nearer(from_this[i], american, british)) << from_this[i] << " " << american;
    EXPECT_TRUE(nearer(from_other[i], british, american)) << from_other[i] << " " << british;
  }
}

}  // namespace
}  // namespace vantro
