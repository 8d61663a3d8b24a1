#pragma once
// An Anki package (.apkg, or .colpkg for a whole collection) opened: its collection, read from
// the newest form it holds, and the number of media files beside it.

#include <cstddef>
#include <string>

#include "deck_tool/anki/collection.h"

namespace vantro::deck {

class ZipReader;

// A collection of a hundred thousand notes is well under this.
inline constexpr std::size_t kCollectionLimit = std::size_t{512} << 20;

struct PackageContents {
  AnkiCollection collection;
  std::string source;  // the entry the collection was read from
  int media_files = 0;
};

// Today's packages hold "collection.anki21b" (zstd) beside a "collection.anki2" that only asks
// to update Anki, and a meta entry that names the one to read; older ones "collection.anki21"
// or "collection.anki2", and without a meta entry the newest is read. A meta entry of a
// version this tool does not know refuses the package.
// The database is read from memory, never from a file the package names. Throws DeckError.
PackageContents read_package(ZipReader& zip, std::size_t collection_limit = kCollectionLimit);

}  // namespace vantro::deck
