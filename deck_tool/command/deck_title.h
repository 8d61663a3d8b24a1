#pragma once
// The title a deck has in the title list VANTRO.LST beside it: the catalogue's name for it.

#include <filesystem>
#include <string>

namespace vantro {
class FileSystem;
}

namespace vantro::deck {

// The title of VANTRO.HST is the list's first line, that of VANTROn.HST its line n + 1, as
// UTF-8 without the spaces around it; a deck without a title is called by its file's name
// without the extension.
std::string deck_title(FileSystem& files, const std::filesystem::path& deck);

}  // namespace vantro::deck
