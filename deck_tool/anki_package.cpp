#include "deck_tool/anki_package.h"

#include <algorithm>
#include <string_view>

#include "deck_tool/anki_error.h"
#include "deck_tool/anki_sqlite.h"
#include "deck_tool/anki_zip.h"
#include "deck_tool/anki_zstd.h"

namespace vantro::deck {

namespace {

struct CollectionEntry {
  std::string_view name;
  bool zstd;
};

// Newest first.
constexpr CollectionEntry kCollectionEntries[] = {
    {"collection.anki21b", true},
    {"collection.anki21", false},
    {"collection.anki2", false},
};

// The entries of a package that are no media file.
constexpr std::string_view kPackageEntries[] = {"collection.anki21b", "collection.anki21",
                                                "collection.anki2", "media", "meta"};

}  // namespace

PackageContents read_package(ZipReader& zip, std::size_t collection_limit) {
  const auto entry = std::find_if(std::begin(kCollectionEntries), std::end(kCollectionEntries),
                                  [&](const CollectionEntry& e) { return zip.contains(e.name); });
  if (entry == std::end(kCollectionEntries)) {
    throw PackageError("no Anki package: it holds no collection.anki21b, anki21 or anki2");
  }
  PackageContents contents;
  contents.source = entry->name;
  std::string bytes = zip.read(entry->name, collection_limit);
  if (entry->zstd) bytes = zstd_decompress(bytes, collection_limit);
  sqlite::Database db = sqlite::Database::from_bytes(bytes);
  bytes.clear();
  bytes.shrink_to_fit();
  contents.collection = read_collection(db);
  for (const std::string& name : zip.names()) {
    const bool own = std::find(std::begin(kPackageEntries), std::end(kPackageEntries), name) !=
                     std::end(kPackageEntries);
    if (!own && !name.ends_with('/')) ++contents.media_files;
  }
  return contents;
}

}  // namespace vantro::deck
