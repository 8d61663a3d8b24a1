// What the games ask the machine to say: the right English after each answer, with the
// feedback, silenced as the next question comes; never while a question waits for its answer.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/games/challenge_scene.h"
#include "tests/games/diagnosis_scene.h"

namespace vantro::test {
namespace {

std::vector<std::string> texts(const SimMachine& sim) {
  std::vector<std::string> out;
  for (const SimMachine::SpeechAsk& ask : sim.speech()) out.push_back(ask.text);
  return out;
}

// Right, wrong, then the ten seconds of rank A run out: each question's own English is said
// once its answer is in, and silenced when its pause is over.
TEST(GameSpeech, TheChallengeGameSaysTheRightEnglishAfterEachAnswer) {
  ChallengeScene scene;
  scene.moves = {Move::right, Move::wrong, Move::wait};
  scene.run('a');
  ASSERT_EQ(texts(scene.sim), (std::vector<std::string>{"a0", "", "a1", "", "a2", ""}));
  const std::vector<SimMachine::SpeechAsk>& asked = scene.sim.speech();
  // The pause after a correct answer is a second or two, after a miss two at most.
  EXPECT_GE(asked[1].at - asked[0].at, 1.0);
  EXPECT_LE(asked[1].at - asked[0].at, 2.05);
  EXPECT_GE(asked[3].at - asked[2].at, 1.0);
  EXPECT_LE(asked[3].at - asked[2].at, 2.05);
  // The third question waited its whole time limit before its word came.
  EXPECT_GE(asked[4].at - asked[3].at, 9.0);
}

// The diagnosis game the same way; ESC at a question says nothing for it.
TEST(GameSpeech, TheDiagnosisGameSaysTheRightEnglishAfterEachAnswer) {
  DiagnosisScene scene;
  scene.moves = {right_after(1), wrong_after(2), time_out(), leave()};
  std::vector<double> appeared;
  scene.on_question = [&](int) { appeared.push_back(scene.sim.elapsed()); };
  scene.run('a');
  ASSERT_EQ(texts(scene.sim), (std::vector<std::string>{"a0", "", "a1", "", "a2", ""}));
  ASSERT_EQ(appeared.size(), 4U);
  const std::vector<SimMachine::SpeechAsk>& asked = scene.sim.speech();
  // The player's keys come half a second into the second after 1 and 2 s; the ten seconds run
  // out as the clock reaches the tenth second after the question's.
  const double answered[] = {std::floor(appeared[0]) + 1.5, std::floor(appeared[1]) + 2.5,
                             std::floor(appeared[2]) + 10};
  for (std::size_t q = 0; q < 3; ++q) {
    const SimMachine::SpeechAsk& word = asked[2 * q];
    EXPECT_GE(word.at, answered[q]) << q << ": after the answer, never before it";
    EXPECT_LE(word.at, answered[q] + 0.1) << q << ": with the answer";
    EXPECT_LE(asked[2 * q + 1].at, appeared[q + 1]) << q << ": silenced before the next question";
  }
}

// On the IBM type the chime of a correct answer has ended before the word is asked for.
TEST(GameSpeech, TheChimeOfACorrectAnswerEndsBeforeItsWord) {
  DiagnosisScene scene;
  scene.ctx.settings.ibm_video_flag = true;
  scene.ctx.settings.game_sound_switch = 1;
  scene.moves = {right_after(0), leave()};
  scene.run('a');
  ASSERT_EQ(texts(scene.sim), (std::vector<std::string>{"a0", ""}));
  ASSERT_FALSE(scene.sim.tones().empty());
  const std::vector<SimMachine::Tone>& tones = scene.sim.tones();
  // The chime: 2488 Hz then 1976 Hz, both over before the word.
  ASSERT_GE(tones.size(), 2U);
  EXPECT_EQ(tones[0].hertz, 2488);
  EXPECT_EQ(tones[1].hertz, 1976);
  EXPECT_LE(tones[1].end, scene.sim.speech()[0].at);
}

}  // namespace
}  // namespace vantro::test
