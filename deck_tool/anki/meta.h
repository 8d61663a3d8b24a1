#pragma once
// The "meta" entry of an Anki package: the version of the package's form, which names the entry
// that holds its collection and how that entry is stored.

#include <cstdint>
#include <string_view>

namespace vantro::deck {

struct CollectionEntry {
  std::string_view name;
  bool zstd;
};

// The collection entry of the package whose meta entry holds `meta`. A meta entry that is no
// message, and a version this tool does not know (none at all included, as Anki reads it),
// throw DeckError: such a package is of a newer form than this tool reads.
CollectionEntry collection_entry_of_meta(std::string_view meta);

}  // namespace vantro::deck
