#include "program/command_line.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "run/edition.h"

namespace vantro {

namespace {

constexpr int kUsageError = 2;

// What --help tells, after the edition's own first line. Kept within 80 columns.
constexpr std::string_view kHelpBody = R"(
Run it in a terminal of at least 80 columns and 25 rows, in the folder that
holds your decks. Unless told to show something and exit, it starts the drill:
the start-up dialogue (machine type, work drive, flip interval), the data file
catalogue, then the menus.

Options:
  -h, --help     show this text and exit
  --version      show the program's name and version and exit
  --speak        say each card's English word aloud as it shows (eSpeak NG,
                 offline), and the right answer after each question of a game
  --voice NAME   speak in the eSpeak NG voice NAME (en-us unless told);
                 implies --speak
  --voice list   show the English voices installed and exit

Files, in the current directory:
  VANTRO.HST, VANTRO1.HST .. VANTRO10.HST
                 the decks: Shift-JIS text, one card a line; read when chosen,
                 written back when you leave or choose another
  VANTRO.LST     the decks' titles, a line each (read)
  VANTRO.SYS     machine type and HP100 mode (read; written by the selection)
  VANTRO.SCO .. VANTRO10.SCO
                 the challenge game's high scores (read and written)
  VANTRO.TXT, VANTRO.DOC and numbered ones
                 printable listings of a deck (written)
  VANTRO1.$$$ VANTRO2.$$$ VANTRO3.$$$
                 work files while a deck is loaded (here or on the work drive)

Environment:
  VANTRO_DRIVE_A .. VANTRO_DRIVE_H
                 the directories that work drives A to H stand for
  TZ             time zone of the dates shown (Japan time when unset)
  TERM           the terminal type, for its keys%s
  VANTRO_SPEAK   1 speaks as --speak does (for a menu entry); 0 or empty: off
  VANTRO_VOICE   the voice to speak in, as --voice NAME

Exit status: 0 when you leave, 1 when the program ended on an error it
explained, 2 for a wrong command line, 128 + n when signal n ended it.
)";

constexpr std::string_view kUsage = " [--help] [--version] [--speak] [--voice NAME|list]";
// What --voice takes to list the voices rather than name one.
constexpr std::string_view kListVoices = "list";

// Speech from the environment: VANTRO_SPEAK turns it on, VANTRO_VOICE picks the voice.
void read_environment(const Environment& environment, CommandLine& line) {
  const char* speak = environment("VANTRO_SPEAK");
  line.speak = speak != nullptr && *speak != '\0' && std::string_view(speak) != "0";
  if (const char* voice = environment("VANTRO_VOICE")) line.voice = voice;
}

// A voice name is told back to the user, so it may hold nothing but printable ASCII.
bool printable(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

std::string format_help(std::string_view body, const char* mouse) {
  const std::size_t at = body.find("%s");
  return std::string(body.substr(0, at)) + mouse + std::string(body.substr(at + 2));
}

// What the arguments after the program's name ask for, before it is acted on.
struct Arguments {
  bool help = false;
  bool version = false;
  bool speak = false;
  std::optional<std::string> voice;
};

// Reads the arguments; why they are wrong, or empty when they are not. A flag takes no value,
// --voice takes one (after it, or after "="), once; nothing else is an option or an argument.
std::string parse_arguments(int argc, const char* const* argv, Arguments& given) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "-h" || argument == "--help") {
      given.help = true;
    } else if (argument == "--version") {
      given.version = true;
    } else if (argument == "--speak") {
      given.speak = true;
    } else if (argument == "--voice" || argument.starts_with("--voice=")) {
      if (given.voice) return "--voice is given more than once";
      if (argument != "--voice") {
        given.voice = std::string(argument.substr(argument.find('=') + 1));
      } else if (i + 1 < argc && argv[i + 1][0] != '-') {
        given.voice = argv[++i];
      } else {
        return "--voice needs a voice name";
      }
      if (given.voice->empty() || !printable(*given.voice)) {
        return "--voice: a voice name is printable ASCII";
      }
    } else if (argument.starts_with("-")) {
      const std::string_view option = argument.substr(0, argument.find('='));
      if (option == "-h" || option == "--help" || option == "--version" || option == "--speak") {
        return std::string(option) + " takes no value";
      }
      return printable(std::string(argument)) ? "unknown option " + std::string(argument)
                                              : std::string("an unknown option");
    } else {
      return printable(std::string(argument)) ? "unexpected argument " + std::string(argument)
                                              : std::string("an unexpected argument");
    }
  }
  return "";
}

}  // namespace

CommandLine handle_command_line(const Edition& edition, int argc, const char* const* argv,
                                std::string& out, std::string& err,
                                const Environment& environment) {
  const std::string name(edition.program_name);
  CommandLine line;
  read_environment(environment, line);
  if (!printable(line.voice)) {
    err += name + ": VANTRO_VOICE: a voice name is printable ASCII\n";
    line.status = kUsageError;
    return line;
  }
  if (argc <= 1) return line;
  Arguments given;
  if (const std::string why = parse_arguments(argc, argv, given); !why.empty()) {
    err += name + ": " + why + " (usage: " + name + std::string(kUsage) + ")\n";
    line.status = kUsageError;
    return line;
  }
  if (given.help) {
    // Only an edition with the mouse option reads the terminal's mouse.
    const char* mouse = edition.mouse_option ? " and its mouse" : "";
    out += name + " - " + std::string(edition.summary) + "\n\nUsage: " + name +
           std::string(kUsage) + "\n" + format_help(kHelpBody, mouse) + "\nSee " + name + "(1).\n";
    line.status = 0;
  } else if (given.version) {
    out += name + " " VANTRO_VERSION "\n";
    line.status = 0;
  } else if (given.voice && *given.voice == kListVoices) {
    line.list_voices = true;
  } else {
    line.speak = line.speak || given.speak || given.voice.has_value();
    if (given.voice) line.voice = *given.voice;
  }
  return line;
}

}  // namespace vantro
