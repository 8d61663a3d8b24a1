// Speech in the built programs on a real terminal, heard through ALSA's file device: a revealed
// card is said with --speak and not without it, and what keeps speech from working is told
// after the terminal has been given back.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/apps/pty_program.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

using test::PtyProgram;

const std::filesystem::path kDemo = std::filesystem::path(VANTRO_SOURCE_DIR) / "data" / "demo";
constexpr unsigned kRate = 48000;  // the rate the speaker's stream is written at

// A folder with the demo deck, the generic DOS machine chosen (start-up asks nothing of the
// mouse) and ALSA's default device writing raw samples into sound.raw.
struct Folder {
  Folder() {
    for (const char* name : {"VANTRO.HST", "VANTRO.LST"}) {
      std::filesystem::copy_file(kDemo / name, dir / name);
    }
    test::write_file(dir / "VANTRO.SYS", "3\r\n0\r\n");
    test::write_file(dir / "asound.conf",
                     "pcm.!default { type file; slave.pcm { type null }; "
                     "file \"" +
                         sound.string() + "\"; format \"raw\" }\n");
  }

  test::PtyOptions options(std::vector<std::string> arguments) const {
    test::PtyOptions options;
    options.arguments = std::move(arguments);
    options.environment = {{"ALSA_CONFIG_PATH", (dir / "asound.conf").string()}};
    return options;
  }

  std::vector<std::int16_t> samples() const {
    if (!std::filesystem::exists(sound)) return {};
    const std::string bytes = test::read_file(sound);
    std::vector<std::int16_t> out(bytes.size() / sizeof(std::int16_t));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(std::int16_t));
    return out;
  }

  test::TempDir dir;
  std::filesystem::path sound = dir / "sound.raw";
};

// From the title screen through start-up and the catalogue into the J drill on the demo deck,
// and its first `cards` cards revealed, each left with RET for the next.
bool reveal_cards(PtyProgram& program, int cards) {
  const char* steps[][2] = {{"ルミナレクサス", "\r"},
                            {"作業用ファイルのドライブ", "\r"},
                            {"間隔", "\r"},
                            {"読み込むデータファイルを選択してください", "0"},
                            {"ＭＡＩＮ　ＭＥＮＵ", " "},
                            {"次を表示します", "\r"},
                            {"連続学習を開始します", "j"},
                            {"操作解説", "\r"},
                            {"学習を開始します", "\r"}};
  for (const auto& [shown, key] : steps) {
    if (!program.answer(shown, key)) return false;
  }
  for (int number = 0; number < cards; ++number) {
    if (number > 0) program.type("\r");
    const std::string card = "[No    " + std::to_string(number) + " /";
    const auto question = [&] { return program.row_text(1).find(card) != std::string::npos; };
    if (!program.pump_until(question) || !program.wait_idle()) return false;
    program.type("x");
    const auto answer = [&] {
      return question() && program.row_text(7).find("【") != std::string::npos;
    };
    if (!program.pump_until(answer) || !program.wait_idle()) return false;
  }
  return true;
}

// What followed the last return of the terminal to the shell, without the CRs a terminal adds.
std::string after_leaving(const std::string& output) {
  constexpr std::string_view kLeave = "\033[?1049l";
  const std::size_t leave = output.rfind(kLeave);
  if (leave == std::string::npos) return "(never left)";
  std::string text = output.substr(leave + kLeave.size());
  std::erase(text, '\r');
  return text;
}

// The demo deck's first card is "ability": with --speak the file device gets it as speech once
// the answer shows; without, two cards revealed play nothing, and the device is never opened.
TEST(SpeechOfTheBuiltProgram, ARevealedCardIsHeardWithSpeakAndNotWithout) {
  for (const bool speak : {true, false}) {
    Folder folder;
    PtyProgram program(
        VANTRO_BINARY, folder.dir.path(),
        folder.options(speak ? std::vector<std::string>{"--speak"} : std::vector<std::string>{}));
    ASSERT_TRUE(reveal_cards(program, speak ? 1 : 2)) << speak << "\n" << program.screen_text();
    if (speak) {
      // The word, and half of the second of silence the stream holds after it.
      const auto heard = [&] {
        const std::vector<std::int16_t> all = folder.samples();
        const auto last = std::find_if(all.rbegin(), all.rend(), [](auto s) { return s != 0; });
        return last != all.rend() && last - all.rbegin() > static_cast<long>(kRate / 2);
      };
      ASSERT_TRUE(program.pump_until(heard)) << folder.samples().size();
    }
    ::kill(program.pid(), SIGTERM);
    const std::optional<test::ProgramEnd> end = program.wait_end();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status, 128 + SIGTERM);
    const std::vector<std::int16_t> all = folder.samples();
    if (!speak) {
      EXPECT_FALSE(std::filesystem::exists(folder.sound)) << all.size() << " samples";
      EXPECT_EQ(after_leaving(program.output()).find("spoken"), std::string::npos);
      continue;
    }
    const auto first = std::find_if(all.begin(), all.end(), [](auto s) { return s != 0; });
    const auto last = std::find_if(all.rbegin(), all.rend(), [](auto s) { return s != 0; }).base();
    const double seconds = static_cast<double>(last - first) / kRate;
    EXPECT_GT(seconds, 0.3) << "a word of speech";
    EXPECT_LT(seconds, 1.5);
    int peak = 0;
    for (auto it = first; it != last; ++it) peak = std::max(peak, std::abs(int{*it}));
    EXPECT_GT(peak, 3000);
    EXPECT_EQ(after_leaving(program.output()).find("spoken"), std::string::npos)
        << after_leaving(program.output());
  }
}

// Regression: speech asked for and not to be had was told only once the session was over, a
// whole session silent. It is told before the screen opens, where the user presses Enter, and
// the program runs without it. No voice data (an empty data folder), and a voice not installed.
TEST(SpeechOfTheBuiltProgram, WhatKeepsSpeechFromWorkingIsToldBeforeTheScreenOpens) {
  struct Case {
    std::vector<std::string> arguments;
    bool empty_data;
    const char* told;
  };
  const Case cases[] = {
      {{"--speak"}, true, "vantro: eSpeak NG cannot load its data: "},
      {{"--voice", "xx-nowhere"}, false, "vantro: eSpeak NG has no voice \"xx-nowhere\"\r\n"},
  };
  for (const Case& c : cases) {
    Folder folder;
    test::PtyOptions options = folder.options(c.arguments);
    if (c.empty_data) {
      std::filesystem::create_directories(folder.dir / "data" / "espeak-ng-data");
      options.environment.emplace_back("ESPEAK_DATA_PATH", (folder.dir / "data").string());
    }
    PtyProgram program(VANTRO_BINARY, folder.dir.path(), options);
    ASSERT_TRUE(program.wait_for("the drill runs without speech (Enter goes on)"))
        << program.screen_text();
    EXPECT_NE(program.output().find(c.told), std::string::npos) << program.output();
    program.type("\r");
    ASSERT_TRUE(program.wait_for("ルミナレクサス")) << program.screen_text();
    program.type("\033");
    const std::optional<test::ProgramEnd> end = program.wait_end();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status, 0);
    // Told once: nothing more once the terminal is back.
    EXPECT_EQ(after_leaving(program.output()).find("spoken"), std::string::npos)
        << after_leaving(program.output());
  }
}

}  // namespace
}  // namespace vantro
