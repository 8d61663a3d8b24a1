#include "deck_tool/deck_tool.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card_format/history_rules.h"
#include "deck_tool/anki_error.h"
#include "deck_tool/apkg_export.h"
#include "deck_tool/apkg_file.h"
#include "deck_tool/apkg_import.h"
#include "deck_tool/columns.h"
#include "deck_tool/deck_export.h"
#include "deck_tool/deck_import.h"
#include "deck_tool/deck_stats.h"
#include "deck_tool/deck_title.h"
#include "deck_tool/history_check.h"
#include "deck_tool/shown_text.h"
#include "deck_tool/stats_svg.h"
#include "deck_tool/stats_text.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "records/deck_lock.h"

namespace vantro::deck {

namespace {

constexpr std::string_view kName = "vantro-deck";
constexpr int kProblem = 1;
constexpr int kUsageError = 2;
// A table of 5000 cards is well under a megabyte; more than this is no word list.
constexpr std::size_t kImportFileLimit = 16 << 20;
// Past this many, errors are counted rather than listed.
constexpr std::size_t kErrorsListed = 100;

constexpr std::string_view kSynopsis =
    "Usage: vantro-deck export DECK.HST [-o FILE] [--format tsv|csv|apkg]\n"
    "                          [--deck NAME] [--force]\n"
    "       vantro-deck import FILE -o DECK.HST [--format tsv|csv|apkg]\n"
    "                          [--columns LIST] [--fields LIST] [--deck NAME]\n"
    "                          [--replace] [--clip] [--force]\n"
    "       vantro-deck check DECK.HST\n"
    "       vantro-deck stats DECK.HST [--svg FILE] [--color WHEN] [--force]\n";

// What --help tells after the synopsis. Kept within 80 columns.
constexpr std::string_view kHelpBody = R"(
Moves the decks of vantro(1) and vantro-palm(1) in and out of UTF-8 tables
and Anki packages, checks them by the drill programs' own rules, and shows
their learning history. A deck is a Shift-JIS (CP932) history file, one card
a line.

Commands:
  export DECK.HST     the deck as UTF-8 text on standard output (or -o FILE):
                      English, Japanese, note, level, reviews, last review,
                      marked (and Shift-JIS, the bytes of the items that hold
                      a code whose twin Unicode would give back); TSV with
                      the header lines flash-card programs read, or CSV
                      (--format csv) quoted as RFC 4180 has it; -o FILE.apkg
                      writes an Anki package that keeps every card's level,
                      reviews, last review and mark
  import FILE         a TSV or CSV table, UTF-8 or Shift-JIS, as a new deck
                      (-o DECK.HST); its columns by its header line or
                      --columns, e.g. --columns English,Japanese,-,note
                      (- skips one); FILE - reads standard input; an Anki
                      package (FILE.apkg or .colpkg) with its progress
  check DECK.HST      every problem the drill programs would meet loading it
  stats DECK.HST      cards per level, a calendar of the last year's reviews,
                      the cards longest unseen and the marked cards; --svg FILE
                      writes the same as a picture for a browser

Options:
  -o FILE             the file to write
  --format KIND       tsv, csv or apkg (import detects a table's kind, and
                      FILE.apkg is a package)
  --columns LIST      import: the table's columns, by name, comma-separated
  --fields LIST       import of a package: the fields that hold the English,
                      the Japanese and the note, by name or number from 1,
                      e.g. --fields Front,Back (found by name when not given)
  --deck NAME         export: the package's deck name (the deck's title);
                      import: the deck of a package that holds several
  --replace           import: a character a card cannot hold becomes "？"
                      (a tab or a line break a space, "]" "］")
  --clip              import: an item longer than its field (note 30,
                      Japanese 40, English 50 bytes) is clipped
  --force             replace a file that exists
  --color WHEN        stats: auto (a 256-colour terminal), always or never
  -h, --help          show this text and exit
  --version           show the program's name and version and exit

Environment:
  TZ                  time zone of the review times (Japan time when unset)
  TERM, COLORTERM     whether the terminal shows 256 colours
  NO_COLOR            when set, stats is not coloured

Exit status: 0 done, 1 a problem it reported (check: the deck has one),
2 a wrong command line.
)";

struct Output {
  std::ostream& out;
  std::ostream& err;
};

std::string where(const std::string& path, int line) {
  return line > 0 ? shown(path) + ":" + std::to_string(line) + ": " : shown(path) + ": ";
}

std::optional<std::string> read_input(const ToolEnvironment& env, const std::string& path,
                                      std::size_t limit, std::ostream& err) {
  if (path == "-") {
    if (env.input == nullptr) {
      err << kName << ": no standard input to read\n";
      return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    while (bytes.size() <= limit && env.input->read(buffer, sizeof buffer).gcount() > 0) {
      bytes.append(buffer, static_cast<std::size_t>(env.input->gcount()));
    }
    if (bytes.size() > limit) {
      err << kName << ": standard input: larger than " << limit / 1024 << " K bytes\n";
      return std::nullopt;
    }
    return bytes;
  }
  DataFile file = read_data_file(env.files, path, limit);
  if (file.status == DataFile::Status::too_large) {
    err << kName << ": " << where(path, 0) << "larger than " << limit / 1024 << " K bytes\n";
    return std::nullopt;
  }
  if (const std::optional<std::string> problem = data_file_problem(file)) {
    err << kName << ": " << where(path, 0) << *problem << "\n";
    return std::nullopt;
  }
  return std::move(file.bytes);
}

// A deck read as the drill programs load it; nothing when they would not load it (the reasons
// are on `err`). What loading it would lose is told too.
std::optional<HistoryReading> read_deck(const ToolEnvironment& env, const std::string& path,
                                        std::ostream& err) {
  DataFile file = read_data_file(env.files, path, kHistoryFileLimit);
  if (const std::optional<std::string> problem = data_file_problem(file)) {
    err << kName << ": " << where(path, 0) << *problem << "\n";
    return std::nullopt;
  }
  HistoryReading reading = read_history(file.bytes, HistoryScan::until_refused);
  bool refused = false;
  bool loses = false;
  for (const DeckMessage& message : describe_history(file.bytes, reading)) {
    err << where(path, message.line) << shown(message.text) << "\n";
    refused = refused || message.refuses;
    loses = loses || !message.refuses;
  }
  if (refused) {
    err << kName << ": " << shown(path) << " is no deck the drill programs load\n";
    return std::nullopt;
  }
  if (loses) {
    err << kName << ": " << shown(path) << " is read as the drill programs load it, "
        << "without the text above\n";
  }
  return reading;
}

// Writes a new file whole or not at all; a file that exists is replaced only when forced, and
// never while a drill program has it loaded: its save would undo this write, or this write the
// drill's work. The lock is held until the file is written.
bool write_output(const ToolEnvironment& env, const std::string& path, std::string_view bytes,
                  bool force, std::ostream& err) {
  std::optional<DeckLock> lock;
  int open_error = 0;
  if (DeckLock::take(env.files, path, lock, open_error) == DeckLock::Result::busy) {
    err << kName << ": " << where(path, 0)
        << "a drill program (vantro or vantro-palm) has this deck loaded; nothing written\n";
    return false;
  }
  std::error_code ec;
  if (!force && std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    err << kName << ": " << where(path, 0) << "exists; --force replaces it\n";
    return false;
  }
  // The name can still be taken while the file is written; the last step then keeps it.
  const Replace replace = force ? Replace::existing : Replace::never;
  if (const int error = write_file_atomically(env.files, path, bytes, replace); error != 0) {
    if (error == EEXIST && !force) {
      err << kName << ": " << where(path, 0) << "exists; --force replaces it\n";
    } else {
      err << kName << ": " << where(path, 0) << "cannot be written: " << std::strerror(error)
          << "\n";
    }
    return false;
  }
  return true;
}

bool write_standard_output(std::ostream& out, std::string_view bytes, std::ostream& err) {
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (!out) {
    err << kName << ": standard output cannot be written\n";
    return false;
  }
  return true;
}

Format format_named(const std::string& name) { return name == "csv" ? Format::csv : Format::tsv; }

struct Arguments {
  bool help = false;
  std::string deck_name;
  std::string fields;
  bool version = false;
  std::string deck;
  std::string input;
  std::string output;
  std::string format;
  std::string columns;
  std::string svg;
  std::string colour = "auto";
  bool replace = false;
  bool clip = false;
  bool force = false;
};

// Tells what an import changed and what stops it, naming the input; true when nothing does.
bool report_import(const std::string& name, const std::vector<ImportMessage>& notes,
                   const std::vector<ImportMessage>& errors, std::ostream& err) {
  for (const ImportMessage& note : notes) {
    err << where(name, note.line) << shown(note.text) << "\n";
  }
  for (std::size_t i = 0; i < errors.size() && i < kErrorsListed; ++i) {
    err << where(name, errors[i].line) << shown(errors[i].text) << "\n";
  }
  if (errors.size() > kErrorsListed) {
    err << kName << ": and " << errors.size() - kErrorsListed << " errors more\n";
  }
  if (errors.empty()) return true;
  err << kName << ": nothing written\n";
  return false;
}

bool is_utf8_name(const std::string& name) {
  return is_utf8_text(name) || std::all_of(name.begin(), name.end(), [](char c) {
           return static_cast<unsigned char>(c) < 0x80;
         });
}

std::string extension_of(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return extension;
}

// An Anki package by its name, as a table by its extension; a whole collection (.colpkg) is read
// as one too.
bool is_package(const std::string& path, const std::string& format) {
  if (!format.empty()) return format == "apkg";
  return extension_of(path) == ".apkg" || extension_of(path) == ".colpkg";
}

int run_export_package(const Arguments& a, const HistoryReading& deck, const ToolEnvironment& env,
                       const Output& o) {
  if (a.output.empty() && env.output_is_terminal) {
    o.err << kName << ": a package is no text for a terminal: -o FILE.apkg names its file\n";
    return kProblem;
  }
  const std::string name = a.deck_name.empty() ? deck_title(env.files, a.deck) : a.deck_name;
  std::string package;
  try {
    package = export_package(deck, name, env.now);
  } catch (const PackageError& error) {
    o.err << kName << ": " << shown(error.what()) << "\n";
    return kProblem;
  }
  if (a.output.empty()) return write_standard_output(o.out, package, o.err) ? 0 : kProblem;
  if (!write_output(env, a.output, package, a.force, o.err)) return kProblem;
  o.out << shown(a.output) << ": " << deck.headers.size() << " cards in the deck \"" << shown(name)
        << "\"\n";
  return 0;
}

int run_export(const Arguments& a, const ToolEnvironment& env, const Output& o) {
  const std::optional<HistoryReading> deck = read_deck(env, a.deck, o.err);
  if (!deck) return kProblem;
  if (is_package(a.output, a.format)) return run_export_package(a, *deck, env, o);
  const std::string text = export_deck(*deck, format_named(a.format));
  if (a.output.empty()) return write_standard_output(o.out, text, o.err) ? 0 : kProblem;
  if (!write_output(env, a.output, text, a.force, o.err)) return kProblem;
  o.out << shown(a.output) << ": " << deck->headers.size() << " cards\n";
  return 0;
}

std::vector<std::string> comma_list(const std::string& text) {
  std::vector<std::string> names;
  for (std::size_t at = 0;;) {
    const std::size_t comma = text.find(',', at);
    names.push_back(text.substr(at, comma - at));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return names;
}

int run_import_package(const Arguments& a, const ToolEnvironment& env, const Output& o) {
  const std::string name = a.input == "-" ? "standard input" : a.input;
  PackageContents package;
  try {
    if (a.input == "-") {
      const std::optional<std::string> input = read_input(env, a.input, kCollectionLimit, o.err);
      if (!input) return kProblem;
      package = read_package_bytes(*input);
    } else {
      package = read_package_file(env.files, a.input);
    }
  } catch (const PackageError& error) {
    o.err << kName << ": " << where(name, 0) << shown(error.what()) << "\n";
    o.err << kName << ": nothing written\n";
    return kProblem;
  }
  PackageImportOptions options;
  if (!a.fields.empty()) options.fields = comma_list(a.fields);
  if (!a.deck_name.empty()) options.deck = a.deck_name;
  options.replace = a.replace;
  options.clip = a.clip;
  const PackageImport result = import_package(package, options);
  const auto of_package = [](const std::vector<std::string>& texts) {
    std::vector<ImportMessage> messages;
    messages.reserve(texts.size());
    for (const std::string& text : texts) messages.push_back({0, text});
    return messages;
  };
  if (!report_import(name, of_package(result.notes), of_package(result.errors), o.err)) {
    return kProblem;
  }
  if (!write_output(env, a.output, result.deck, a.force, o.err)) return kProblem;
  o.out << shown(a.output) << ": " << result.cards << " cards from the deck \""
        << shown(result.deck_name) << "\"\n";
  return 0;
}

int run_import(const Arguments& a, const std::vector<Column>* columns, const ToolEnvironment& env,
               const Output& o) {
  const std::optional<std::string> input = read_input(env, a.input, kImportFileLimit, o.err);
  if (!input) return kProblem;
  ImportOptions options;
  if (!a.format.empty()) options.format = format_named(a.format);
  if (columns != nullptr) options.columns = *columns;
  options.replace = a.replace;
  options.clip = a.clip;
  const ImportResult result = import_deck(*input, options);
  const std::string name = a.input == "-" ? "standard input" : a.input;
  if (!report_import(name, result.notes, result.errors, o.err)) return kProblem;
  if (!write_output(env, a.output, result.deck, a.force, o.err)) return kProblem;
  o.out << shown(a.output) << ": " << result.cards << " cards\n";
  return 0;
}

int run_check(const Arguments& a, const ToolEnvironment& env, const Output& o) {
  const DataFile file = read_data_file(env.files, a.deck, kHistoryFileLimit);
  if (const std::optional<std::string> problem = data_file_problem(file)) {
    o.out << where(a.deck, 0) << *problem << "\n";
    return kProblem;
  }
  const HistoryReading reading = read_history(file.bytes, HistoryScan::every_line);
  const std::vector<DeckMessage> messages = describe_history(file.bytes, reading);
  for (const DeckMessage& message : messages) {
    o.out << where(a.deck, message.line) << shown(message.text) << "\n";
  }
  if (!messages.empty()) return kProblem;
  o.out << shown(a.deck) << ": " << reading.headers.size() << " cards, no problems\n";
  return 0;
}

int run_stats(const Arguments& a, const ToolEnvironment& env, const Output& o) {
  const std::optional<HistoryReading> deck = read_deck(env, a.deck, o.err);
  if (!deck) return kProblem;
  const DeckStats stats = deck_stats(*deck, env.now);
  const std::string name = shown(std::filesystem::path(a.deck).filename().string());
  const ColourChoice choice = a.colour == "always"  ? ColourChoice::always
                              : a.colour == "never" ? ColourChoice::never
                                                    : ColourChoice::automatic;
  const bool colour =
      use_colour(choice, env.output_is_terminal, env.term, env.colorterm, env.no_color);
  if (!write_standard_output(o.out, stats_text(stats, *deck, name, colour), o.err)) {
    return kProblem;
  }
  if (!a.svg.empty() && !write_output(env, a.svg, stats_svg(stats, *deck, name), a.force, o.err)) {
    return kProblem;
  }
  return 0;
}

}  // namespace

int run_deck_tool(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                  const ToolEnvironment& env) {
  const Output o{out, err};
  Arguments a;
  CLI::App app("convert, check and show vantro decks", std::string(kName));
  app.set_help_flag();  // the help text is our own
  app.add_flag("-h,--help", a.help);
  app.add_flag("--version", a.version);
  app.require_subcommand(0, 1);
  const auto formats = CLI::IsMember({"tsv", "csv", "apkg"});

  CLI::App* export_command = app.add_subcommand("export");
  CLI::App* import_command = app.add_subcommand("import");
  CLI::App* check_command = app.add_subcommand("check");
  CLI::App* stats_command = app.add_subcommand("stats");
  for (CLI::App* command : {export_command, import_command, check_command, stats_command}) {
    command->set_help_flag();
    command->add_flag("-h,--help", a.help);
  }
  export_command->add_option("deck", a.deck);
  export_command->add_option("-o", a.output);
  export_command->add_option("--format", a.format)->check(formats);
  export_command->add_option("--deck", a.deck_name);
  export_command->add_flag("--force", a.force);
  import_command->add_option("file", a.input);
  import_command->add_option("-o", a.output);
  import_command->add_option("--format", a.format)->check(formats);
  import_command->add_option("--columns", a.columns);
  import_command->add_option("--fields", a.fields);
  import_command->add_option("--deck", a.deck_name);
  import_command->add_flag("--replace", a.replace);
  import_command->add_flag("--clip", a.clip);
  import_command->add_flag("--force", a.force);
  check_command->add_option("deck", a.deck);
  stats_command->add_option("deck", a.deck);
  stats_command->add_option("--svg", a.svg);
  stats_command->add_option("--color,--colour", a.colour)
      ->check(CLI::IsMember({"auto", "always", "never"}));
  stats_command->add_flag("--force", a.force);

  const auto usage_error = [&](const std::string& what) {
    err << kName << ": " << shown(what) << " (see " << kName << " --help)\n";
    return kUsageError;
  };
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return usage_error(error.what());
  }
  if (a.help) {
    out << kName << " - convert, check and show the decks of vantro\n\n"
        << kSynopsis << kHelpBody << "\nSee " << kName << "(1).\n";
    return 0;
  }
  if (a.version) {
    out << kName << " " << VANTRO_VERSION << "\n";
    return 0;
  }
  if (export_command->parsed()) {
    if (a.deck.empty()) return usage_error("export needs the deck to export");
    if (!a.deck_name.empty() && !is_package(a.output, a.format)) {
      return usage_error("--deck names the deck of an Anki package");
    }
    if (!is_utf8_name(a.deck_name)) return usage_error("--deck: the name is no UTF-8 text");
    // Anki opens a .colpkg in the place of the learner's whole collection.
    if (extension_of(a.output) == ".colpkg") {
      return usage_error("a .colpkg would replace the whole collection in Anki: -o FILE.apkg");
    }
    return run_export(a, env, o);
  }
  if (import_command->parsed()) {
    if (a.input.empty()) return usage_error("import needs the file to import");
    if (a.output.empty()) return usage_error("import needs the deck to write (-o DECK.HST)");
    if (is_package(a.input, a.format)) {
      if (!a.columns.empty()) return usage_error("--columns is for tables; a package has --fields");
      if (!a.fields.empty()) {
        const std::size_t count = comma_list(a.fields).size();
        if (count < 2 || count > 3) {
          return usage_error("--fields names the English, the Japanese and maybe the note field");
        }
      }
      return run_import_package(a, env, o);
    }
    if (!a.fields.empty() || !a.deck_name.empty()) {
      return usage_error("--fields and --deck are for Anki packages");
    }
    std::optional<std::vector<Column>> columns;
    if (!a.columns.empty()) {
      ColumnsReading reading = columns_from_names(comma_list(a.columns));
      if (!reading.error.empty()) return usage_error("--columns: " + reading.error);
      columns = std::move(reading.columns);
    }
    return run_import(a, columns ? &*columns : nullptr, env, o);
  }
  if (check_command->parsed()) {
    if (a.deck.empty()) return usage_error("check needs the deck to check");
    return run_check(a, env, o);
  }
  if (stats_command->parsed()) {
    if (a.deck.empty()) return usage_error("stats needs the deck to show");
    return run_stats(a, env, o);
  }
  return usage_error("a command is needed: export, import, check or stats");
}

}  // namespace vantro::deck
