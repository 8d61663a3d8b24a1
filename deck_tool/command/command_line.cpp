#include "deck_tool/command/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card_format/history_rules.h"
#include "deck_tool/anki/imported_log.h"
#include "deck_tool/anki/package_export.h"
#include "deck_tool/anki/package_file.h"
#include "deck_tool/anki/package_import.h"
#include "deck_tool/anki/text.h"
#include "deck_tool/anki/zstd.h"
#include "deck_tool/command/deck_title.h"
#include "deck_tool/command/make_command.h"
#include "deck_tool/command/merge_command.h"
#include "deck_tool/command/output_kind.h"
#include "deck_tool/command/text_import.h"
#include "deck_tool/command/tool_io.h"
#include "deck_tool/command/usage_wording.h"
#include "deck_tool/log/deck_log.h"
#include "deck_tool/log/log_start.h"
#include "deck_tool/log/review_log_export.h"
#include "deck_tool/merge/conflict_notes.h"
#include "deck_tool/mnemosyne/database.h"
#include "deck_tool/mnemosyne/text.h"
#include "deck_tool/model/ascii_text.h"
#include "deck_tool/model/columns.h"
#include "deck_tool/model/counted.h"
#include "deck_tool/model/deck_error.h"
#include "deck_tool/model/history_check.h"
#include "deck_tool/model/input_kind.h"
#include "deck_tool/model/shown_text.h"
#include "deck_tool/sqlite/database.h"
#include "deck_tool/stats/answer_stats.h"
#include "deck_tool/stats/deck_stats.h"
#include "deck_tool/stats/stats_svg.h"
#include "deck_tool/stats/stats_text.h"
#include "deck_tool/tables/table_export.h"
#include "deck_tool/tables/xlsx_export.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "records/review_log.h"

namespace vantro::deck {

namespace {

constexpr int kProblem = 1;
constexpr int kUsageError = 2;
// A table of 5000 cards is well under a megabyte; more than this is no word list.
constexpr std::size_t kImportFileLimit = 16 << 20;
// Past this many, errors are counted rather than listed.
constexpr std::size_t kErrorsListed = 100;

constexpr std::string_view kSynopsis =
    "Usage: vantro-deck export DECK.HST [-o FILE]\n"
    "                          [--format tsv|csv|xlsx|apkg|review-log]\n"
    "                          [--for anki|mnemosyne] [--deck NAME]\n"
    "                          [--formula-guard] [--force] [--unlocked]\n"
    "       vantro-deck import FILE -o DECK.HST [--format tsv|csv|apkg]\n"
    "                          [--from anki|mnemosyne] [--columns LIST]\n"
    "                          [--fields LIST] [--deck NAME] [--formula-guard]\n"
    "                          [--replace] [--clip] [--force] [--unlocked]\n"
    "       vantro-deck make WORDS|--from-text FILE -o DECK.HST [--skip DECK]...\n"
    "                          [--reading] [--dictionary FILE] [--frequency DIR]\n"
    "                          [--translations FILE] [--force] [--unlocked]\n"
    "       vantro-deck merge A.HST B.HST -o DECK.HST [--a-log FILE]\n"
    "                          [--b-log FILE] [--force] [--unlocked]\n"
    "       vantro-deck check DECK.HST\n"
    "       vantro-deck stats DECK.HST [--svg FILE] [--color WHEN] [--force]\n"
    "                          [--unlocked]\n";

// What --help tells after the synopsis. Kept within 80 columns.
constexpr std::string_view kHelpBody = R"(
Moves the decks of vantro(1) and vantro-palm(1) in and out of UTF-8 tables
and Anki packages, checks them by the drill programs' own rules, and shows
their learning history. A deck is a Shift-JIS (CP932) history file, one card
a line. A FILE or DECK.HST of - is standard input or output.

Commands:
  export DECK.HST     the deck as UTF-8 text on standard output (or -o FILE):
                      English, Japanese, note, level, reviews, last review,
                      marked (and Shift-JIS, the bytes of the items that hold
                      a code whose twin Unicode would give back); TSV with
                      the header lines flash-card programs read, CSV quoted as
                      RFC 4180 has it, or an xlsx workbook of text cells (by
                      --format, or by the name of -o FILE); -o FILE.apkg
                      writes an Anki package that keeps every card's level,
                      reviews, last review and mark; --format review-log
                      writes the answers of the deck's review log as the
                      FSRS optimizer's review log (CSV)
  import FILE         a TSV or CSV table, UTF-8, UTF-16 or Shift-JIS, as a new
                      deck (-o DECK.HST); its columns by its header line or
                      --columns, e.g. --columns English,Japanese,-,note
                      (- skips one); an Anki package (FILE.apkg or .colpkg),
                      a bare Anki collection or Mnemosyne's database
                      (~/.local/share/mnemosyne/default.db), with its
                      progress; known by its first bytes, whatever its name
  make WORDS          a deck of new cards from English words, one a line (or
                      the words of a text, --from-text FILE), the Japanese
                      chosen from a Japanese-English dictionary (edict)
  merge A.HST B.HST   two copies of one deck (a save beside a changed file, a
                      sync program's conflict copy) joined into one, -o
                      DECK.HST, which may be A: every answer of both review
                      logs once, each card's history from the copy that
                      studied it last; what came from where on standard error
  check DECK.HST      every problem the drill programs would meet loading it,
                      and the conflict copies beside it that want merging
  stats DECK.HST      cards per level, reviews per card, cards unseen for a
                      week, a month, a year, a calendar of the last year's
                      reviews, the cards longest unseen and the marked cards;
                      with a review log, every answer a day, the share that
                      kept or raised the level, the time studied a day and
                      the cards most often lowered; --svg FILE writes the
                      same as a picture for a browser

Options:
  -o FILE             the file to write
  --format KIND       tsv, csv, xlsx, apkg or review-log (import: tsv, csv or
                      apkg; a table's kind is detected, and FILE.apkg is a
                      package)
  --for PROGRAM       export: the text Anki's Basic note type or Mnemosyne's
                      vocabulary cards import as they are (anki, mnemosyne)
  --from PROGRAM      import: the text Anki or Mnemosyne exported (Anki's is
                      known by its header lines too)
  --columns LIST      import: the table's columns, by name, comma-separated
  --fields LIST       import of a package: the fields that hold the English,
                      the Japanese and the note, by name or number from 1,
                      e.g. --fields Front,Back (found by name when not given)
  --deck NAME         export: the package's deck name (the deck's title);
                      import: the deck of a package that holds several
  --formula-guard     a cell a spreadsheet would take for a formula (=, +, -,
                      @ first) starts with ' (export), and is read so (import)
  --replace           import: a character a card cannot hold becomes "？"
                      (a tab or a line break a space, "]" "］")
  --clip              import: an item longer than its field (note 30,
                      Japanese 40, English 50 bytes) is clipped
  --force             replace a file that exists
  --unlocked          write a deck that cannot be locked here (a file system
                      without locks), though a drill program may have it
  --a-log, --b-log FILE
                      merge: the review log of A or B, where it is not beside
                      the copy (found beside it, or under a sync program's
                      conflict name beside a conflict copy)
  --skip DECK         make: leave out the words already in DECK (repeatable)
  --from-text FILE    make: the words of a text, the commonest left out
  --reading           make: the note is the reading, not the part of speech
  --dictionary FILE   make: a dictionary in EDICT's format (by default
                      /usr/share/edict/edict, of the package edict)
  --frequency DIR     make: the CSV sources of a Japanese morphological
                      dictionary, whose word costs help rank the Japanese
                      (by default /usr/share/mecab/dic/ipadic, of the
                      package mecab-ipadic; left out where missing)
  --translations FILE make: an English-Japanese dictionary in dictd's format
                      (FILE.index and FILE.dict.dz), whose translations
                      rank the Japanese first (by default
                      /usr/share/dictd/freedict-eng-jpn, of the package
                      dict-freedict-eng-jpn; left out where missing)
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

struct Arguments {
  bool help = false;
  bool version = false;
  std::string deck;
  std::string input;
  std::string output;
  std::string format;
  std::string program;  // --for or --from
  std::string deck_name;
  std::string fields;
  std::string columns;
  std::string svg;
  std::string colour = "auto";
  bool formula_guard = false;
  bool replace = false;
  bool clip = false;
  bool force = false;
  bool unlocked = false;
};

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

int usage_error(ToolIo& io, const std::string& what) {
  io.error(what + " (see " + std::string(kToolName) + " --help)");
  return kUsageError;
}

// Tells what an import changed and what stops it, naming the input; true when nothing does.
bool print_problems(const std::string& input, const ImportResult& result, ToolIo& io) {
  for (const Problem& note : result.notes) io.problem(input, note);
  const std::vector<Problem>& errors = result.errors;
  for (std::size_t i = 0; i < errors.size() && i < kErrorsListed; ++i) io.problem(input, errors[i]);
  if (errors.size() > kErrorsListed) {
    io.error("and " + counted(static_cast<long long>(errors.size() - kErrorsListed), "error") +
             " more");
  }
  if (errors.empty()) return true;
  io.error("nothing written");
  return false;
}

// The deck's review log beside it, told of when it cannot be read or is cut short.
DeckLog deck_log_beside(const Arguments& a, const HistoryReading& deck, const ToolEnvironment& env,
                        ToolIo& io) {
  std::string problem;
  DeckLog log = read_deck_log(env.files, a.deck, deck.texts, problem);
  if (!problem.empty()) io.error(a.deck, 0, problem);
  if (log.damaged > 0) {
    io.error(a.deck, 0,
             "its review log has " + counted(log.damaged, "damaged line") + ", left out");
  }
  return log;
}

// Where the notes of a package cannot be known by the cards' identities, Anki tells a corrected
// card from a new one by its texts only: the learner hears of it.
void tell_package_identities(const Arguments& a, const HistoryReading& deck, const DeckLog& log,
                             const std::string& not_begun, ToolIo& io) {
  if (deck.headers.empty()) return;
  if (!log.found) {
    const std::string why =
        not_begun.empty() ? " yet" : ", and none could be begun (" + not_begun + ")";
    io.error(a.deck, 0,
             "no review log beside the deck" + why +
                 ": each card goes with its last review only, and its note is known by its texts "
                 "(a card corrected since arrives as a new note)");
    return;
  }
  const auto unknown = std::count_if(log.identities.begin(), log.identities.end(),
                                     [](const auto& id) { return !id.has_value(); });
  if (unknown > 0) {
    io.error(a.deck, 0,
             counted(unknown, "card") +
                 " the review log does not know yet (not studied since it was added): " +
                 (unknown == 1 ? "its note is" : "their notes are") + " known by the texts");
  }
}

int run_export_package(const Arguments& a, const HistoryReading& deck, const ToolEnvironment& env,
                       ToolIo& io) {
  const std::string output = a.output.empty() ? "-" : a.output;
  const std::string name = a.deck_name.empty() ? deck_title(env.files, a.deck) : a.deck_name;
  DeckLog log = deck_log_beside(a, deck, env, io);
  // Begun now, as a save would begin it, so that the notes keep the identities their cards get.
  std::string not_begun;
  std::error_code ec;
  if (!log.found && a.deck != "-" && !deck.headers.empty() &&
      !std::filesystem::exists(
          std::filesystem::symlink_status(ReviewLog::path_beside(a.deck), ec))) {
    log = start_deck_log(env.files, a.deck, deck, not_begun);
  }
  tell_package_identities(a, deck, log, not_begun, io);
  std::string package;
  try {
    package = export_package(deck, name, env.now, &log);
  } catch (const DeckError& error) {
    io.error(error.what());
    return kProblem;
  }
  if (!io.write_output(output, package, a.force)) return kProblem;
  if (output != "-") {
    io.out() << ToolIo::shown_name(output) << ": "
             << counted(static_cast<long long>(deck.headers.size()), "card") << " in the deck \""
             << shown(name) << "\"\n";
  }
  return 0;
}

int run_export_review_log(const Arguments& a, const HistoryReading& deck,
                          const ToolEnvironment& env, ToolIo& io) {
  const DeckLog log = deck_log_beside(a, deck, env, io);
  if (!log.found) {
    io.error(a.deck, 0, "no review log beside the deck, so no answers to export");
    return kProblem;
  }
  const std::string output = a.output.empty() ? "-" : a.output;
  if (!io.write_output(output, export_review_log(log), a.force)) return kProblem;
  if (output != "-") {
    io.out() << ToolIo::shown_name(output) << ": "
             << counted(static_cast<long long>(log.answers.size()), "answer") << "\n";
  }
  return 0;
}

int refuse_input(const Arguments& a, std::string_view why, ToolIo& io) {
  io.error(a.input, 0, why);
  io.error("nothing written");
  return kProblem;
}

// Tells what the import of a package or a database changed and what stops it, then writes its
// deck.
int finish_import(const Arguments& a, const ImportResult& result, const std::string& summary,
                  ToolIo& io, const ToolIo::LogMaker* log = nullptr) {
  if (!print_problems(a.input, result, io)) return kProblem;
  const std::string& deck = result.deck;
  const bool written = log != nullptr ? io.write_deck_with_log(a.output, deck, a.force, *log)
                                      : io.write_output(a.output, deck, a.force);
  if (!written) return kProblem;
  if (a.output == "-") {
    io.error("standard output: " + summary);
  } else {
    io.out() << ToolIo::shown_name(a.output) << ": " << summary << "\n";
  }
  return 0;
}

// The review log beside the deck imported, from the log there and Anki's answers; nothing when
// there is no log and Anki has no answers, or, told, when what is there cannot be read or is no
// log of ours (it is left as it is).
std::optional<std::string> log_of_import(const std::string& log_path, const PackageImport& result,
                                         const ToolEnvironment& env, ToolIo& io,
                                         std::optional<ImportedLog>& made) {
  constexpr std::size_t kLogLimit = std::size_t{1} << 30;
  const DataFile file = read_data_file(env.files, log_path, kLogLimit);
  if (file.status != DataFile::Status::ok && file.status != DataFile::Status::missing) {
    io.error(log_path, 0, "cannot be read: left as it is, and Anki's answers are not logged");
    return std::nullopt;
  }
  const HistoryReading deck = read_history(result.deck, HistoryScan::until_refused);
  made = imported_log(file.bytes, deck, result.answers, env.now);
  if (made && made->foreign) {
    io.error(log_path, 0, "is no review log: left as it is, and Anki's answers are not logged");
    made.reset();
  }
  if (!made) return std::nullopt;
  return made->bytes;
}

int import_collection(const Arguments& a, const PackageContents& package,
                      const ToolEnvironment& env, ToolIo& io) {
  PackageImportOptions options;
  if (!a.fields.empty()) options.fields = comma_list(a.fields);
  if (!a.deck_name.empty()) options.deck = a.deck_name;
  options.replace = a.replace;
  options.clip = a.clip;
  const PackageImport result = import_package(package, options);
  std::optional<ImportedLog> made;
  const ToolIo::LogMaker log = [&](const std::string& log_path) {
    return log_of_import(log_path, result, env, io, made);
  };
  std::string summary =
      counted(result.cards, "card") + " from the deck \"" + shown(result.deck_name) + "\"";
  const int status = finish_import(a, result, summary, io, &log);
  if (status == 0 && made) {
    io.out() << ToolIo::shown_name(ReviewLog::path_beside(a.output).string()) << ": "
             << counted(made->added, "answer") << " from Anki's review log";
    if (made->known > 0) io.out() << ", " << made->known << " already logged";
    io.out() << "\n";
  }
  return status;
}

// `bytes`: standard input, already read whole.
int run_import_package(const Arguments& a, const ToolEnvironment& env,
                       const std::optional<std::string>& bytes, ToolIo& io) {
  PackageContents package;
  try {
    package = bytes ? read_package_bytes(*bytes) : read_package_file(env.files, a.input);
  } catch (const DeckError& error) {
    return refuse_input(a, error.what(), io);
  }
  if (a.program == "mnemosyne") return usage_error(io, "--from mnemosyne: this is an Anki package");
  return import_collection(a, package, env, io);
}

// The database of an Anki collection on its own, as a package holds it (zstd-compressed as in
// today's packages when `compressed`).
int run_import_collection(const Arguments& a, std::string bytes, bool compressed,
                          const ToolEnvironment& env, ToolIo& io) {
  PackageContents package;
  try {
    if (compressed) bytes = zstd_decompress(bytes, kCollectionLimit);
    sqlite::Database db = sqlite::Database::from_bytes(bytes);
    package.collection = read_collection(db);
  } catch (const DeckError& error) {
    return refuse_input(a, error.what(), io);
  }
  package.source = compressed ? "collection.anki21b" : "collection.anki2";
  return import_collection(a, package, env, io);
}

int run_import_mnemosyne(const Arguments& a, sqlite::Database& db, ToolIo& io) {
  if (!a.fields.empty() || !a.deck_name.empty()) {
    return usage_error(io,
                       "--fields and --deck are for Anki packages, not for Mnemosyne's database");
  }
  MnemosyneImportOptions options;
  options.replace = a.replace;
  options.clip = a.clip;
  ImportResult result;
  try {
    result = import_mnemosyne(db, options);
  } catch (const DeckError& error) {
    return refuse_input(a, error.what(), io);
  }
  return finish_import(a, result, counted(result.cards, "card") + " from Mnemosyne's collection",
                       io);
}

// Whether the file beside a database that holds what was written to it last, while the program
// that writes it has it open, holds anything.
bool has_pending_wal(FileSystem& files, const std::string& path) {
  const int fd = files.open(path + "-wal", O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  struct stat st {};
  const bool pending = files.fstat(fd, st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
  files.close(fd);
  return pending;
}

// An SQLite database: Mnemosyne's, read where it lies; an Anki collection, read whole as a
// package holds it. `bytes`: standard input, already read whole.
int run_import_database(const Arguments& a, const ToolEnvironment& env,
                        std::optional<std::string> bytes, ToolIo& io) {
  try {
    sqlite::Database db =
        bytes ? sqlite::Database::from_bytes(*bytes) : sqlite::Database::open_file(a.input);
    if (is_mnemosyne_database(db)) return run_import_mnemosyne(a, db, io);
    if (!db.has_table("col") || !db.has_table("notes")) {
      return refuse_input(a, "an SQLite database, but neither an Anki collection nor Mnemosyne's",
                          io);
    }
  } catch (const DeckError& error) {
    return refuse_input(a, error.what(), io);
  }
  if (a.program == "mnemosyne")
    return usage_error(io, "--from mnemosyne: this is an Anki collection");
  if (!bytes) {
    if (has_pending_wal(env.files, a.input)) {
      return refuse_input(a,
                          "an Anki collection that Anki has open, its last changes still in "
                          "the file beside it: close Anki, then import",
                          io);
    }
    bytes = io.read_input(a.input, kCollectionLimit);
    if (!bytes) return kProblem;
  }
  return run_import_collection(a, std::move(*bytes), false, env, io);
}

int run_export(const Arguments& a, OutputKind kind, const ToolEnvironment& env, ToolIo& io) {
  const std::string output = a.output.empty() ? "-" : a.output;
  // Refused before the deck is read: nothing of it could be shown.
  if (const auto refusal = terminal_refusal(kind);
      refusal && output == "-" && env.output_is_terminal) {
    io.error(std::string(*refusal));
    return kUsageError;
  }
  const std::optional<HistoryReading> deck = io.read_deck(a.deck);
  if (!deck) return kProblem;
  if (kind == OutputKind::review_log) return run_export_review_log(a, *deck, env, io);
  if (kind == OutputKind::package) return run_export_package(a, *deck, env, io);
  std::string bytes;
  int cards = static_cast<int>(deck->headers.size());
  if (kind == OutputKind::anki_text) {
    bytes = export_for_anki(*deck);
  } else if (kind == OutputKind::mnemosyne_text) {
    MnemosyneExport exported = export_for_mnemosyne(*deck);
    if (exported.left_out > 0) {
      io.error(counted(exported.left_out, "card") +
               " with no English or no Japanese left out: Mnemosyne refuses a whole file "
               "that holds one");
    }
    bytes = std::move(exported.text);
    cards = exported.cards;
  } else if (kind == OutputKind::xlsx) {
    XlsxExport workbook = table_to_xlsx(deck_table(*deck));
    if (workbook.error) {
      io.error(workbook.error->text);
      return kProblem;
    }
    bytes = std::move(workbook.bytes);
  } else {
    bytes = export_deck(*deck, table_format(kind), a.formula_guard);
  }
  if (!io.write_output(output, bytes, a.force)) return kProblem;
  if (output != "-")
    io.out() << ToolIo::shown_name(output) << ": " << counted(cards, "card") << "\n";
  return 0;
}

// `bytes`: standard input, already read whole.
int run_import(const Arguments& a, const std::vector<Column>* columns,
               const std::optional<std::string>& bytes, ToolIo& io) {
  if (bytes && bytes->size() > kImportFileLimit) {
    io.error(a.input, 0, "larger than " + std::to_string(kImportFileLimit / 1024) + " K bytes");
    return kProblem;
  }
  const std::optional<std::string> input = bytes ? bytes : io.read_input(a.input, kImportFileLimit);
  if (!input) return kProblem;
  if (a.program.empty() && columns == nullptr && looks_like_mnemosyne_export(*input)) {
    return refuse_input(
        a,
        "Mnemosyne's text export, which a table import misreads: import it with --from mnemosyne",
        io);
  }
  ImportOptions options;
  if (a.program == "anki") options.source = Source::anki;
  if (a.program == "mnemosyne") options.source = Source::mnemosyne;
  if (!a.format.empty()) options.format = a.format == "csv" ? Format::csv : Format::tsv;
  if (columns != nullptr) options.columns = *columns;
  options.formula_guard = a.formula_guard;
  options.replace = a.replace;
  options.clip = a.clip;
  const ImportResult result = import_deck(*input, options);
  if (!print_problems(a.input, result, io)) return kProblem;
  if (!io.write_output(a.output, result.deck, a.force)) return kProblem;
  // A deck on standard output is told of beside it, not in it.
  const std::string summary = counted(result.cards, "card");
  if (a.output == "-") {
    io.error("standard output: " + summary);
  } else {
    io.out() << ToolIo::shown_name(a.output) << ": " << summary << "\n";
  }
  return 0;
}

int run_check(const Arguments& a, ToolIo& io) {
  const std::optional<std::string> bytes = io.read_deck_bytes(a.deck);
  if (!bytes) return kProblem;
  const HistoryReading reading = read_history(*bytes, HistoryScan::every_line);
  const std::vector<Problem> problems = describe_deck(*bytes, reading);
  const std::string name = ToolIo::shown_name(a.deck);
  for (const Problem& problem : problems) io.out() << problem_line(name, problem) << "\n";
  // Another copy beside the deck is no problem of this file, but half of its study may be there.
  if (a.deck != "-") {
    for (const std::string& note : conflict_copy_notes(a.deck)) {
      io.out() << name << ": " << shown(note) << "\n";
    }
  }
  if (!problems.empty()) return kProblem;
  io.out() << name << ": " << counted(static_cast<long long>(reading.headers.size()), "card")
           << ", no problems\n";
  return 0;
}

int run_stats(const Arguments& a, const ToolEnvironment& env, ToolIo& io) {
  // Refused before the text is printed, not after.
  if (!a.svg.empty() && io.output_taken(a.svg, a.force)) return kProblem;
  const std::optional<HistoryReading> deck = io.read_deck(a.deck);
  if (!deck) return kProblem;
  DeckStats stats = deck_stats(*deck, env.now);
  if (const DeckLog log = deck_log_beside(a, *deck, env, io); log.found) {
    add_answer_stats(stats, log);
  }
  const std::string name =
      a.deck == "-" ? "standard input"
                    : ToolIo::shown_name(std::filesystem::path(a.deck).filename().string());
  // The picture on standard output takes the place of the text.
  if (a.svg != "-") {
    const ColourChoice choice = a.colour == "always"  ? ColourChoice::always
                                : a.colour == "never" ? ColourChoice::never
                                                      : ColourChoice::automatic;
    const bool colour =
        use_colour(choice, env.output_is_terminal, env.term, env.colorterm, env.no_color);
    if (!io.write_standard_output(stats_text(stats, *deck, name, colour))) return kProblem;
  }
  if (!a.svg.empty() && !io.write_output(a.svg, stats_svg(stats, *deck, name), a.force)) {
    return kProblem;
  }
  return 0;
}

// What the options given do not allow together, for an import of a file of `kind`; empty when
// nothing.
std::string import_conflict(const Arguments& a, const std::vector<Column>* columns,
                            InputKind kind) {
  if (a.format == "xlsx") {
    return "import reads no xlsx: save the sheet as CSV or TSV (ssconvert FILE.xlsx FILE.csv)";
  }
  const bool binary = kind != InputKind::text;
  if (binary || names_package(a.input, a.format)) {
    if (columns != nullptr) return "--columns is for tables; a package has --fields";
    // What Mnemosyne wrote is known as its own: --from mnemosyne is no mistake for it.
    const bool mnemosyne = a.program == "mnemosyne" && binary && kind != InputKind::zstd;
    if (!a.program.empty() && !mnemosyne) {
      return "--from " + a.program + " is for text; a package or a database is known as one";
    }
    if (binary && !a.format.empty() && a.format != "apkg") {
      return "--format " + a.format + " is for tables, and this file is none";
    }
    if (a.formula_guard) return "--formula-guard is for tables, not for a package";
    if (!a.fields.empty()) {
      const std::size_t count = comma_list(a.fields).size();
      if (count < 2 || count > 3) {
        return "--fields names the English, the Japanese and maybe the note field";
      }
    }
    return {};
  }
  if (!a.fields.empty() || !a.deck_name.empty()) return "--fields and --deck are for Anki packages";
  if (a.program == "mnemosyne" && (columns != nullptr || !a.format.empty())) {
    return "--from mnemosyne reads Mnemosyne's own columns and separator";
  }
  return {};
}

// The first bytes of a regular file, to tell what it is; none when it cannot be read, and the
// import that follows tells why.
std::string first_bytes(FileSystem& files, const std::string& path) {
  const int fd = files.open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) return {};
  std::string head(kKindBytes, '\0');
  struct stat st {};
  ssize_t got = 0;
  if (files.fstat(fd, st) == 0 && S_ISREG(st.st_mode))
    got = files.pread(fd, head.data(), head.size(), 0);
  files.close(fd);
  head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return head;
}

// An import, of whatever the file's first bytes say it is: a table, an Anki package or
// collection, Mnemosyne's database.
int run_import_any(const Arguments& a, const std::vector<Column>* columns,
                   const ToolEnvironment& env, ToolIo& io) {
  std::optional<std::string> bytes;
  if (a.input == "-") {
    bytes = io.read_input(a.input, kCollectionLimit);
    if (!bytes) return kProblem;
  }
  const InputKind kind = bytes ? input_kind(*bytes) : input_kind(first_bytes(env.files, a.input));
  if (const std::string why = import_conflict(a, columns, kind); !why.empty()) {
    return usage_error(io, why);
  }
  switch (kind) {
    case InputKind::zip:
      return run_import_package(a, env, bytes, io);
    case InputKind::sqlite:
      return run_import_database(a, env, std::move(bytes), io);
    case InputKind::zstd:
      if (!bytes) bytes = io.read_input(a.input, kCollectionLimit);
      if (!bytes) return kProblem;
      return run_import_collection(a, std::move(*bytes), true, env, io);
    case InputKind::text:
      break;
  }
  if (names_package(a.input, a.format)) return run_import_package(a, env, bytes, io);
  return run_import(a, columns, bytes, io);
}

// The tool's commands as the parser knows them.
struct Commands {
  CLI::App* export_deck = nullptr;
  CLI::App* import_deck = nullptr;
  CLI::App* make_deck = nullptr;
  CLI::App* check_deck = nullptr;
  CLI::App* stats_deck = nullptr;
  CLI::App* merge_decks = nullptr;
};

void add_export_options(CLI::App& command, Arguments& a) {
  command.add_option("deck", a.deck);
  command.add_option("-o", a.output);
  command.add_option("--format", a.format)
      ->check(CLI::IsMember({"tsv", "csv", "xlsx", "apkg", "review-log"}));
  command.add_option("--deck", a.deck_name);
  command.add_option("--for", a.program)->check(CLI::IsMember({"anki", "mnemosyne"}));
  command.add_flag("--formula-guard", a.formula_guard);
  command.add_flag("--force", a.force);
  command.add_flag("--unlocked", a.unlocked);
}

void add_import_options(CLI::App& command, Arguments& a) {
  command.add_option("file", a.input);
  command.add_option("-o", a.output);
  command.add_option("--format", a.format)->check(CLI::IsMember({"tsv", "csv", "xlsx", "apkg"}));
  command.add_option("--fields", a.fields);
  command.add_option("--deck", a.deck_name);
  command.add_option("--from", a.program)->check(CLI::IsMember({"anki", "mnemosyne"}));
  command.add_option("--columns", a.columns);
  command.add_flag("--formula-guard", a.formula_guard);
  command.add_flag("--replace", a.replace);
  command.add_flag("--clip", a.clip);
  command.add_flag("--force", a.force);
  command.add_flag("--unlocked", a.unlocked);
}

void add_make_options(CLI::App& command, MakeArguments& made, Arguments& a) {
  command.add_option("words", made.words);
  command.add_option("-o", made.output);
  command.add_option("--from-text", made.from_text);
  command.add_option("--skip", made.skip);
  command.add_option("--dictionary", made.dictionary);
  command.add_option("--frequency", made.frequency_data);
  command.add_option("--translations", made.translations);
  command.add_flag("--reading", made.reading);
  command.add_flag("--force", made.force);
  command.add_flag("--unlocked", a.unlocked);
}

void add_stats_options(CLI::App& command, Arguments& a) {
  command.add_option("deck", a.deck);
  command.add_option("--svg", a.svg);
  command.add_option("--color,--colour", a.colour)
      ->check(CLI::IsMember({"auto", "always", "never"}));
  command.add_flag("--force", a.force);
  command.add_flag("--unlocked", a.unlocked);
}

void add_merge_options(CLI::App& command, MergeArguments& merged) {
  command.add_option("a", merged.a);
  command.add_option("b", merged.b);
  command.add_option("-o", merged.output);
  command.add_option("--a-log", merged.a_log);
  command.add_option("--b-log", merged.b_log);
  command.add_flag("--force", merged.force);
  command.add_flag("--unlocked", merged.unlocked);
}

Commands add_commands(CLI::App& app, Arguments& a, MakeArguments& made, MergeArguments& merged) {
  app.set_help_flag();  // the help text is our own
  app.add_flag("-h,--help", a.help);
  app.add_flag("--version", a.version);
  app.require_subcommand(0, 1);
  const Commands commands{app.add_subcommand("export"), app.add_subcommand("import"),
                          app.add_subcommand("make"),   app.add_subcommand("check"),
                          app.add_subcommand("stats"),  app.add_subcommand("merge")};
  for (CLI::App* command : {commands.export_deck, commands.import_deck, commands.make_deck,
                            commands.check_deck, commands.stats_deck, commands.merge_decks}) {
    command->set_help_flag();
    command->add_flag("-h,--help", a.help);
  }
  add_export_options(*commands.export_deck, a);
  add_import_options(*commands.import_deck, a);
  add_make_options(*commands.make_deck, made, a);
  commands.check_deck->add_option("deck", a.deck);
  add_stats_options(*commands.stats_deck, a);
  add_merge_options(*commands.merge_decks, merged);
  return commands;
}

int run_import_command(const Arguments& a, const ToolEnvironment& env, ToolIo& io) {
  if (a.input.empty()) return usage_error(io, "import needs the file to import");
  if (a.output.empty()) return usage_error(io, "import needs the deck to write (-o DECK.HST)");
  std::optional<std::vector<Column>> columns;
  if (!a.columns.empty()) {
    ColumnsReading reading = columns_from_names(comma_list(a.columns));
    if (reading.error) return usage_error(io, "--columns: " + reading.error->text);
    columns = std::move(reading.columns);
  }
  return run_import_any(a, columns ? &*columns : nullptr, env, io);
}

// The command the parser found, with its own checks of what it was given.
int run_parsed(const Commands& commands, const Arguments& a, const MakeArguments& made,
               const MergeArguments& merged, const ToolEnvironment& env, ToolIo& io) {
  if (commands.merge_decks->parsed()) {
    if (const std::string why = merge_usage_problem(merged); !why.empty()) {
      return usage_error(io, why);
    }
    return run_merge(merged, env, io);
  }
  if (commands.export_deck->parsed()) {
    if (a.deck.empty()) return usage_error(io, "export needs the deck to export");
    const ExportRequest request{a.format, a.program, a.output, a.deck_name, a.formula_guard};
    if (const std::string why = export_conflict(request); !why.empty()) {
      return usage_error(io, why);
    }
    return run_export(a, output_kind(request), env, io);
  }
  if (commands.import_deck->parsed()) return run_import_command(a, env, io);
  if (commands.make_deck->parsed()) {
    if (const std::string why = make_usage_problem(made); !why.empty()) {
      return usage_error(io, why);
    }
    return run_make(made, env, io);
  }
  if (commands.check_deck->parsed()) {
    if (a.deck.empty()) return usage_error(io, "check needs the deck to check");
    return run_check(a, io);
  }
  if (commands.stats_deck->parsed()) {
    if (a.deck.empty()) return usage_error(io, "stats needs the deck to show");
    return run_stats(a, env, io);
  }
  return usage_error(io, "a command is needed: export, import, make, merge, check or stats");
}

int run_command(int argc, const char* const* argv, const ToolEnvironment& env, ToolIo& io) {
  Arguments a;
  MakeArguments made;
  MergeArguments merged;
  CLI::App app("convert, make, check and show vantro decks", std::string(kToolName));
  const Commands commands = add_commands(app, a, made, merged);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return usage_error(io, usage_wording(error.what()));
  }
  io.allow_unlocked(a.unlocked);
  if (a.help) {
    io.out() << kToolName << " - convert, make, check and show the decks of vantro\n\n"
             << kSynopsis << kHelpBody << "\nSee " << kToolName << "(1).\n";
    return 0;
  }
  if (a.version) {
    io.out() << kToolName << " " << VANTRO_VERSION << "\n";
    return 0;
  }
  return run_parsed(commands, a, made, merged, env, io);
}

}  // namespace

int run_deck_tool(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                  const ToolEnvironment& env) {
  ToolIo io(env, out, err);
  int status = kProblem;
  try {
    status = run_command(argc, argv, env, io);
  } catch (const std::bad_alloc&) {
    // Every input is read within a limit; what still does not fit ends the command in a line.
    io.error("out of memory: nothing written");
  }
  // Whatever went to standard output must have arrived: a full disk or a closed pipe there
  // fails the command too.
  if (!io.finish_standard_output()) return status == 0 ? kProblem : status;
  return status;
}

}  // namespace vantro::deck
