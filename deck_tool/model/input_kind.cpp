/*
 * Tells what an input is from its leading bytes and, for a zip archive, from the names of its
 * entries. input_kind goes by a table of signatures and takes whatever matches none for text;
 * zip_refusal then gives the user advice for archives known to be something else.
 */
#include "deck_tool/model/input_kind.h"

#include <algorithm>

namespace vantro::deck {

namespace {

struct Magic {
  std::string_view bytes;
  InputKind kind;
};

// Lengths are written out because the SQLite signature ends in a zero byte, where a string_view
// made from the literal alone would stop. None may be longer than kKindBytes, the number of bytes
// callers are told to supply.
constexpr Magic kMagics[] = {
    {{"PK\x03\x04", 4}, InputKind::zip},
    {{"PK\x05\x06", 4}, InputKind::zip},  // an archive with no entries
    {{"SQLite format 3\0", 16}, InputKind::sqlite},
    {{"\x28\xB5\x2F\xFD", 4}, InputKind::zstd},
};

bool holds(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

InputKind input_kind(std::string_view first_bytes) {
  for (const Magic& magic : kMagics) {
    // Input shorter than a signature does not match it, so an empty file is text.
    if (first_bytes.starts_with(magic.bytes)) return magic.kind;
  }
  return InputKind::text;
}

std::optional<std::string> zip_refusal(const std::vector<std::string>& names) {
  // Anki's own names are looked for first, so a package is not refused for other entries it holds.
  if (holds(names, "collection.anki21b") || holds(names, "collection.anki21") ||
      holds(names, "collection.anki2")) {
    return std::nullopt;
  }
  if (holds(names, "cards.xml") && holds(names, "METADATA")) {
    return "a Mnemosyne .cards file, which carries no progress: import Mnemosyne's database "
           "instead (" +
           std::string(kMnemosyneDatabase) + ", with Mnemosyne closed)";
  }
  if (holds(names, "[Content_Types].xml") && holds(names, "xl/workbook.xml")) {
    return "an xlsx workbook: import reads no xlsx; save the sheet as CSV or TSV (ssconvert "
           "FILE.xlsx FILE.csv)";
  }
  // No refusal does not mean an Anki package: an unknown archive ends here too.
  return std::nullopt;
}

}  // namespace vantro::deck
