#include "apps/edition_main.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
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
constexpr std::size_t kLanguageColumn = 16;

// Every message goes out through this one call: each C library function the program names is
// bound as it starts, whether it is called or not.
void put(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// --voice list: the English voices, one a line, the default marked.
int list_voices(const Edition& edition) {
  const std::vector<EnglishVoice> voices = english_voices();
  if (voices.empty()) {
    put(stderr, std::string(edition.program_name) +
                    ": no English voice of eSpeak NG is installed (the espeak-ng-data package)\n");
    return kFailureStatus;
  }
  for (const EnglishVoice& voice : voices) {
    std::string line = voice.language;
    if (line.size() < kLanguageColumn) line.resize(kLanguageColumn, ' ');
    line += voice.name;
    if (voice.language == kDefaultVoice) line += " (the default)";
    line += '\n';
    put(stdout, line);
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
  put(stderr, name + ": " + why + "\n" + name + ": the drill runs without speech");
  if (::isatty(STDIN_FILENO) == 1) {
    put(stderr, " (Enter goes on)");
    std::fflush(stderr);
    // The rest of the line is the user's answer, read and let go.
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
    }
  } else {
    put(stderr, "\n");
  }
  return false;
}

// The directory the program was started in, from getcwd itself: the program's own imports are
// bound as it starts, while the C++ library binds each call of its current_path at first use.
// A path longer than PATH_MAX is asked for again in memory of its own size.
std::filesystem::path working_directory() {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) != nullptr) return std::filesystem::path(buffer);
  std::unique_ptr<char, decltype(&std::free)> longer(::getcwd(nullptr, 0), &std::free);
  if (longer == nullptr) {
    throw std::system_error(errno, std::generic_category(), "finding the current directory");
  }
  return std::filesystem::path(longer.get());
}

}  // namespace

int edition_main(const Edition& edition, int argc, char** argv) {
  std::string out;
  std::string err;
  const CommandLine line = handle_command_line(edition, argc, argv, out, err,
                                               [](const char* name) { return std::getenv(name); });
  put(stdout, out);
  put(stderr, err);
  if (line.status) {
    // --help or --version into a full disk or a closed pipe is no success.
    if (std::fflush(stdout) != 0) {
      put(stderr, std::string(edition.program_name) +
                      ": cannot write the standard output: " + std::strerror(errno) + "\n");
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
