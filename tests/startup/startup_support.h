#pragma once
// Shared pieces of the start-up tests: a program run in a fresh folder, and readers of what
// it sent to the console.

#include <string>
#include <string_view>
#include <vector>

#include "console/text.h"
#include "editions/desktop/desktop_edition.h"
#include "editions/palm/palm_edition.h"
#include "tests/support/scenario.h"
#include "tests/support/screen_text.h"

namespace vantro::test {

// Keys of the start-up screens.
inline constexpr std::string_view kRet = "\r";
inline constexpr std::string_view kEsc = "\x1b";

struct StartupRun {
  explicit StartupRun(SimOptions options = {}) : sim(options) {}

  RunResult desktop() { return run(sim, desktop_edition(), dir.path()); }
  RunResult palm() { return run(sim, palm_edition(), dir.path()); }
  void system_file(std::string_view bytes) { write_file(dir / "VANTRO.SYS", bytes); }
  std::string dump() const { return sim.screen().dump(); }

  TempDir dir;
  SimMachine sim;
};

// What the program sent after its last "clear screen".
inline std::string after_last_clear(const std::string& output) {
  const std::size_t at = output.rfind("\033[2J");
  return at == std::string::npos ? output : output.substr(at + 4);
}

// Every escape sequence in the output, in order ("\033[" up to its final letter).
inline std::vector<std::string> escape_sequences(const std::string& output) {
  std::vector<std::string> found;
  for (std::size_t at = output.find('\033'); at != std::string::npos;
       at = output.find('\033', at + 1)) {
    std::size_t end = at + 1;
    while (end < output.size() && !(output[end] >= '@' && output[end] <= '~' && end > at + 1)) {
      ++end;
    }
    found.push_back(output.substr(at, end + 1 - at));
  }
  return found;
}

// The two banner lines every start-up screen begins with.
inline const std::string& banner_line_2() {
  static const std::string line =
      std::string("  記憶力増進トレーニングチューター　Vantro ") + VANTRO_VERSION;
  return line;
}
inline constexpr std::string_view kBannerLine1 =
    " *******************　ルミナレクサス　電子暗記カードシステム *****************";

}  // namespace vantro::test
