// Reads arbitrary bytes as an Anki package, or as the database of one (the zip archive and the
// database in it are outside input): whatever fails must fail with DeckError and no deck, and
// whatever imports must be a deck the drill programs load as it is written, which comes back the
// same from a package.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "card_format/history_rules.h"
#include "deck_tool/anki/package_export.h"
#include "deck_tool/anki/package_file.h"
#include "deck_tool/anki/package_import.h"
#include "deck_tool/anki/zip.h"
#include "deck_tool/model/deck_error.h"
#include "fuzz/imported_deck.h"

namespace {

// A collection far larger than any input the fuzzer makes is a decompression bomb.
constexpr std::size_t kCollectionLimit = 8 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the options, the rest is the package.
  vantro::deck::PackageImportOptions options;
  options.replace = (data[0] & 1) != 0;
  options.clip = (data[0] & 2) != 0;
  if ((data[0] & 4) != 0) options.fields = std::vector<std::string>{"2", "1", "3"};
  if ((data[0] & 8) != 0) options.deck = "Default";
  std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The rest may be the collection itself, packed here: a mutated database stays in a sound
  // archive, so that the fuzzer reaches the database's reading too.
  if ((data[0] & 16) != 0) {
    const vantro::deck::ZipEntry entry{"collection.anki2", input};
    input = vantro::deck::write_zip({&entry, 1}, 0);
  }
  vantro::deck::PackageImport result;
  try {
    result = vantro::deck::import_package(vantro::deck::read_package_bytes(input, kCollectionLimit),
                                          options);
  } catch (const vantro::deck::DeckError&) {
    return 0;
  }
  const vantro::HistoryReading loaded =
      vantro::fuzz::checked_import(!result.errors.empty(), result.deck, result.cards);
  if (loaded.headers.empty()) return 0;

  const std::string package = vantro::deck::export_package(loaded, "deck", 1797775200);
  const vantro::deck::PackageImport again =
      vantro::deck::import_package(vantro::deck::read_package_bytes(package), {});
  if (!again.errors.empty() || again.deck != result.deck) std::abort();
  return 0;
}
