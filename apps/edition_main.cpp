#include "apps/edition_main.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "console/program_exit.h"
#include "platform/host/sound/rate_conversion.h"
#include "platform/host/speech/espeak_synthesiser.h"
#include "platform/host/terminal_main.h"
#include "program/command_line.h"
#include "program/entry.h"
#include "run/edition.h"

namespace vantro {

namespace {

constexpr int kFailureStatus = 1;
// The voices' languages line up in a column this wide.
constexpr int kLanguageColumn = 16;

// --voice list: the English voices, one a line, the default marked.
int list_voices(const Edition& edition) {
  const std::vector<EnglishVoice> voices = english_voices();
  if (voices.empty()) {
    std::fprintf(stderr,
                 "%s: no English voice of eSpeak NG is installed (the espeak-ng-data package)\n",
                 std::string(edition.program_name).c_str());
    return kFailureStatus;
  }
  for (const EnglishVoice& voice : voices) {
    std::printf("%-*s%s%s\n", kLanguageColumn, voice.language.c_str(), voice.name.c_str(),
                voice.language == kDefaultVoice ? " (the default)" : "");
  }
  return 0;
}

// Speech asked for that cannot be had is told before the screen covers the terminal, and the
// program runs without it: a whole session silent, told only at its end, is a session lost to a
// typo in a voice's name. On a terminal the user reads it and presses Enter.
bool speech_can_start(const Edition& edition, const std::string& voice) {
  std::string why = prepare_voice(voice);
  if (why.empty()) why = rate_conversion_failure();
  if (why.empty()) return true;
  const std::string name(edition.program_name);
  std::fprintf(stderr, "%s: %s\n%s: the drill runs without speech", name.c_str(), why.c_str(),
               name.c_str());
  if (::isatty(STDIN_FILENO) == 1) {
    std::fputs(" (Enter goes on)", stderr);
    std::fflush(stderr);
    // The rest of the line is the user's answer, read and let go.
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
    }
  } else {
    std::fputs("\n", stderr);
  }
  return false;
}

// The directory the program was started in, from getcwd itself: the program's own imports are
// bound as it starts, while the C++ library binds each call of its current_path at first use.
// Where getcwd fails (a path longer than PATH_MAX), current_path finds the path or says why.
std::filesystem::path working_directory() {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) != nullptr) return std::filesystem::path(buffer);
  return std::filesystem::current_path();
}

}  // namespace

int edition_main(const Edition& edition, int argc, char** argv) {
  std::string out;
  std::string err;
  const CommandLine line = handle_command_line(edition, argc, argv, out, err,
                                               [](const char* name) { return std::getenv(name); });
  std::fputs(out.c_str(), stdout);
  std::fputs(err.c_str(), stderr);
  if (line.status) {
    // --help or --version into a full disk or a closed pipe is no success.
    if (std::fflush(stdout) != 0) {
      std::fprintf(stderr, "%s: cannot write the standard output: %s\n",
                   std::string(edition.program_name).c_str(), std::strerror(errno));
      return kFailureStatus;
    }
    return *line.status;
  }
  if (line.list_voices) return list_voices(edition);
  HostOptions options;
  if (!line.voice.empty()) options.voice = line.voice;
  options.speak = line.speak && speech_can_start(edition, options.voice);
  return run_on_terminal(edition.program_name, options, [&edition](Machine& machine) {
    try {
      return run_program(machine, edition, working_directory());
    } catch (const ProgramExit& exit) {
      return exit.status;
    }
  });
}

}  // namespace vantro
