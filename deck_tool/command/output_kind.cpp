/*
 * Decides what an export writes from its --format, --for and -o, and which of its options
 * contradict each other. named_kind reads the format and the output's name alone; output_kind then
 * lets --for choose among the texts, while export_conflict tells the first clash it finds.
 * output_kind does not refuse anything itself, so a caller needs export_conflict as well.
 */
#include "deck_tool/command/output_kind.h"

#include <algorithm>
#include <filesystem>

#include "deck_tool/model/ascii_text.h"
#include "platform/utf8.h"

namespace vantro::deck {

namespace {

// The kind --format or the output's name asks for, whatever --for says.
OutputKind named_kind(const ExportRequest& request) {
  // --format wins over the name: csv with -o cards.apkg is CSV. A format or extension not known
  // here, or no name at all, ends as TSV.
  if (request.format == "review-log") return OutputKind::review_log;
  if (names_package(request.output, request.format)) return OutputKind::package;
  std::string kind = request.format;
  if (kind.empty()) {
    kind = extension_of(request.output);
    if (!kind.empty()) kind.erase(0, 1);
  }
  if (kind == "csv") return OutputKind::csv;
  if (kind == "xlsx") return OutputKind::xlsx;
  return OutputKind::tsv;
}

// Plain ASCII passes whatever is_utf8_text says of it, and so does an empty name, as all_of holds
// for no characters.
bool is_utf8_name(const std::string& name) {
  return is_utf8_text(name) || std::all_of(name.begin(), name.end(), [](char c) {
           return static_cast<unsigned char>(c) < 0x80;
         });
}

// What --for does not allow with the kind the output is named for.
std::string program_conflict(const ExportRequest& request, OutputKind named) {
  if (named == OutputKind::package) {
    return "--for " + request.program + " writes TSV, not an Anki package";
  }
  // Named by --format or by the output's extension alike: a .xlsx or .csv file holding TSV
  // would be misread by every program that opens it.
  if (named != OutputKind::tsv) {
    // Quotes what the user wrote: -o cards.csv is told as ".csv", --format csv as "csv".
    return "--for " + request.program + " writes TSV, not " +
           (request.format.empty() ? extension_of(request.output) : request.format);
  }
  if (request.formula_guard)
    return "--formula-guard is for tables, not for --for " + request.program;
  return {};
}

}  // namespace

// Only the last extension counts: cards.old.CSV gives ".csv". A name that is just ".csv" has none.
std::string extension_of(const std::string& path) {
  return ascii_lowered(std::filesystem::path(path).extension().string());
}

bool names_package(const std::string& path, const std::string& format) {
  if (!format.empty()) return format == "apkg";
  return extension_of(path) == ".apkg" || extension_of(path) == ".colpkg";
}

OutputKind output_kind(const ExportRequest& request) {
  const OutputKind named = named_kind(request);
  // These two kinds stand even when --for is given. A table kind gives way to it, so --for anki
  // with cards.csv yields anki_text here, and export_conflict is what rejects the pair.
  if (named == OutputKind::review_log || named == OutputKind::package) return named;
  if (request.program == "anki") return OutputKind::anki_text;
  if (request.program == "mnemosyne") return OutputKind::mnemosyne_text;
  return named;
}

Format table_format(OutputKind kind) {
  switch (kind) {
    case OutputKind::csv:
      return Format::csv;
    case OutputKind::xlsx:
      return Format::xlsx;
    default:
      return Format::tsv;
  }
}

std::string export_conflict(const ExportRequest& request) {
  const OutputKind named = named_kind(request);
  // Coming first, this keeps a review log from ever reaching program_conflict.
  if (named == OutputKind::review_log && (!request.program.empty() || request.formula_guard)) {
    return "--format review-log writes the FSRS optimizer's own columns";
  }
  if (!request.deck_name.empty() && named != OutputKind::package) {
    return "--deck names the deck of an Anki package";
  }
  if (!is_utf8_name(request.deck_name)) return "--deck: the name is no UTF-8 text";
  // Anki opens a .colpkg in the place of the learner's whole collection.
  if (extension_of(request.output) == ".colpkg") {
    // Goes by the name alone, so no --format lets a .colpkg through.
    return "a .colpkg would replace the whole collection in Anki: -o FILE.apkg";
  }
  if (request.formula_guard && named == OutputKind::package) {
    return "--formula-guard is for tables, not for an Anki package";
  }
  if (!request.program.empty()) return program_conflict(request, named);
  return {};
}

// Looks only at the kind; whether the output is a terminal is for the caller to find out.
std::optional<std::string_view> terminal_refusal(OutputKind kind) {
  switch (kind) {
    case OutputKind::xlsx:
      return "a workbook is no text for a terminal: name a file with -o, or send it to a pipe";
    case OutputKind::package:
      return "a package is no text for a terminal: -o FILE.apkg names its file";
    default:
      return std::nullopt;
  }
}

}  // namespace vantro::deck
