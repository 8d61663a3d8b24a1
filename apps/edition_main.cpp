#include "apps/edition_main.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "console/program_exit.h"
#include "platform/host/espeak_synthesiser.h"
#include "platform/host/rate_conversion.h"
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
    std::cerr << edition.program_name
              << ": no English voice of eSpeak NG is installed (the espeak-ng-data package)\n";
    return kFailureStatus;
  }
  for (const EnglishVoice& voice : voices) {
    std::cout << std::left << std::setw(kLanguageColumn) << voice.language << voice.name
              << (voice.language == kDefaultVoice ? " (the default)" : "") << "\n";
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
  std::cerr << edition.program_name << ": " << why << "\n"
            << edition.program_name << ": the drill runs without speech";
  if (::isatty(STDIN_FILENO) == 1) {
    std::cerr << " (Enter goes on)" << std::flush;
    std::string answer;
    std::getline(std::cin, answer);
  } else {
    std::cerr << "\n";
  }
  return false;
}

}  // namespace

int edition_main(const Edition& edition, int argc, char** argv) {
  const CommandLine line = handle_command_line(edition, argc, argv, std::cout, std::cerr,
                                               [](const char* name) { return std::getenv(name); });
  if (line.status) return *line.status;
  if (line.list_voices) return list_voices(edition);
  HostOptions options;
  if (!line.voice.empty()) options.voice = line.voice;
  options.speak = line.speak && speech_can_start(edition, options.voice);
  return run_on_terminal(edition.program_name, options, [&edition](Machine& machine) {
    try {
      return run_program(machine, edition, std::filesystem::current_path());
    } catch (const ProgramExit& exit) {
      return exit.status;
    }
  });
}

}  // namespace vantro
