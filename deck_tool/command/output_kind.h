#pragma once
// What an export writes, decided once from its --format, --for and -o, and what of the options
// given does not go with it.

#include <optional>
#include <string>
#include <string_view>

#include "deck_tool/model/import_options.h"

namespace vantro::deck {

enum class OutputKind {
  tsv,
  csv,
  xlsx,
  package,         // an Anki package
  review_log,      // the answers as the FSRS optimizer reads them
  anki_text,       // --for anki
  mnemosyne_text,  // --for mnemosyne
};

// The options of an export that decide what it writes.
struct ExportRequest {
  std::string format;     // --format, empty when not given
  std::string program;    // --for, empty when not given
  std::string output;     // -o, empty for standard output
  std::string deck_name;  // --deck
  bool formula_guard = false;
};

// A file name's extension in lower case, with its dot: ".apkg".
std::string extension_of(const std::string& path);

// Whether an input or output is an Anki package by --format, else by its name (a whole
// collection, .colpkg, is read as one too).
bool names_package(const std::string& path, const std::string& format);

// What the export writes: the review log or a package where --format or the output's name says
// so, else the text of --for's program, else the table --format or the name's extension names
// (TSV for any other).
OutputKind output_kind(const ExportRequest& request);

// The table format of a table kind.
Format table_format(OutputKind kind);

// What the options given do not allow together; empty when nothing.
std::string export_conflict(const ExportRequest& request);

// Why `kind` is not written to a terminal (it is no text); nothing when it may be.
std::optional<std::string_view> terminal_refusal(OutputKind kind);

}  // namespace vantro::deck
