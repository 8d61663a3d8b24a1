#include "deck_tool/anki/package.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "deck_tool/anki/media_list.h"
#include "deck_tool/anki/meta.h"
#include "deck_tool/anki/zip.h"
#include "deck_tool/anki/zstd.h"
#include "deck_tool/model/deck_error.h"
#include "deck_tool/sqlite/database.h"

namespace vantro::deck {

namespace {

// A meta entry is a few bytes; a media list of a hundred thousand files a few M bytes.
constexpr std::size_t kMetaLimit = 4096;
constexpr std::size_t kMediaListLimit = std::size_t{64} << 20;

// Newest first, for a package without a meta entry to say which it holds.
constexpr CollectionEntry kCollectionEntries[] = {
    {"collection.anki21b", true},
    {"collection.anki21", false},
    {"collection.anki2", false},
};

CollectionEntry collection_entry(ZipReader& zip) {
  if (zip.contains("meta")) {
    const CollectionEntry entry = collection_entry_of_meta(zip.read("meta", kMetaLimit));
    if (!zip.contains(entry.name)) {
      throw DeckError("no Anki package: its meta entry names " + std::string(entry.name) +
                      ", which it does not hold");
    }
    return entry;
  }
  const auto entry = std::find_if(std::begin(kCollectionEntries), std::end(kCollectionEntries),
                                  [&](const CollectionEntry& e) { return zip.contains(e.name); });
  if (entry == std::end(kCollectionEntries)) {
    throw DeckError("no Anki package: it holds no collection.anki21b, anki21 or anki2");
  }
  return *entry;
}

bool named_by_number(std::string_view name) {
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The media list, or nothing when there is none that can be read: the media are left out in
// any case, so a list that is damaged or too large changes only their count.
std::optional<std::vector<std::string>> media_list(ZipReader& zip) {
  if (!zip.contains("media")) return std::nullopt;
  try {
    return media_entry_names(zip.read("media", kMediaListLimit), kMediaListLimit);
  } catch (const DeckError&) {
    return std::nullopt;
  }
}

// The media files the package holds: those its media list names, or without a list, the
// entries named by a number as Anki names them.
int media_files(ZipReader& zip) {
  const std::optional<std::vector<std::string>> listed = media_list(zip);
  const std::vector<std::string>& names = listed ? *listed : zip.names();
  return static_cast<int>(std::count_if(names.begin(), names.end(), [&](const std::string& name) {
    return named_by_number(name) && zip.contains(name);
  }));
}

}  // namespace

PackageContents read_package(ZipReader& zip, std::size_t collection_limit) {
  const CollectionEntry entry = collection_entry(zip);
  PackageContents contents;
  contents.source = entry.name;
  std::string bytes = zip.read(entry.name, collection_limit);
  if (entry.zstd) bytes = zstd_decompress(bytes, collection_limit);
  sqlite::Database db = sqlite::Database::from_bytes(bytes);
  bytes.clear();
  bytes.shrink_to_fit();
  contents.collection = read_collection(db);
  contents.media_files = media_files(zip);
  return contents;
}

}  // namespace vantro::deck
