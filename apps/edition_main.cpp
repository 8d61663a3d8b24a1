#include "apps/edition_main.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <vector>

#include "console/program_exit.h"
#include "platform/host/espeak_synthesiser.h"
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

}  // namespace

int edition_main(const Edition& edition, int argc, char** argv) {
  const CommandLine line = handle_command_line(edition, argc, argv, std::cout, std::cerr,
                                               [](const char* name) { return std::getenv(name); });
  if (line.status) return *line.status;
  if (line.list_voices) return list_voices(edition);
  HostOptions options;
  options.speak = line.speak;
  if (!line.voice.empty()) options.voice = line.voice;
  return run_on_terminal(edition.program_name, options, [&edition](Machine& machine) {
    try {
      return run_program(machine, edition, std::filesystem::current_path());
    } catch (const ProgramExit& exit) {
      return exit.status;
    }
  });
}

}  // namespace vantro
