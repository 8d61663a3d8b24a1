#include "program/command_line.h"

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>

#include "run/edition.h"

namespace vantro {

namespace {

constexpr int kUsageError = 2;

// What --help tells, after the edition's own first line. Kept within 80 columns.
constexpr std::string_view kHelpBody = R"(
Run it in a terminal of at least 80 x 25 columns, in the folder that holds your
decks. With no argument it starts the drill: the start-up dialogue (machine
type, work drive, flip interval), the data file catalogue, then the menus.

Options:
  -h, --help     show this text and exit
  --version      show the program's name and version and exit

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
  TERM           the terminal type, for its keys and its mouse

Exit status: 0 when you leave, 1 when the program ended on an error it
explained, 2 for a wrong command line, 128 + n when signal n ended it.
)";

}  // namespace

std::optional<int> handle_command_line(const Edition& edition, int argc, const char* const* argv,
                                       std::ostream& out, std::ostream& err) {
  if (argc <= 1) return std::nullopt;
  const std::string name(edition.program_name);
  CLI::App app(std::string(edition.summary), name);
  app.set_help_flag();  // the help text is our own
  bool help = false;
  bool version = false;
  app.add_flag("-h,--help", help);
  app.add_flag("--version", version);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    err << name << ": " << error.what() << " (usage: " << name << " [--help] [--version])\n";
    return kUsageError;
  }
  if (help) {
    out << name << " - " << edition.summary << "\n\nUsage: " << name << " [--help] [--version]\n"
        << kHelpBody << "\nSee " << name << "(1).\n";
  } else if (version) {
    out << name << " " << VANTRO_VERSION << "\n";
  }
  return 0;
}

}  // namespace vantro
