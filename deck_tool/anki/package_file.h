#pragma once
// An Anki package read from a file or from bytes, whatever the file turns out to be.

#include <filesystem>
#include <string_view>

#include "deck_tool/anki/package.h"

namespace vantro {
class FileSystem;
}

namespace vantro::deck {

// The package in the regular file `path`, read where the zip archive says; its media are
// never read. Throws DeckError: a file that is missing, unreadable or no package.
PackageContents read_package_file(FileSystem& files, const std::filesystem::path& path);

PackageContents read_package_bytes(std::string_view bytes,
                                   std::size_t collection_limit = kCollectionLimit);

}  // namespace vantro::deck
