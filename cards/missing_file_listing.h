#pragma once
// What the load shows when the chosen history file does not exist: the history files
// that do, listed in-process like a directory listing.

#include <filesystem>
#include <string>
#include <vector>

namespace vantro {

class Machine;
struct Context;

// One line per history file (*.hst, any case) of `directory`, sorted by name: name, size
// and modification time in local time, at most 78 bytes; then a line with the count.
std::vector<std::string> history_file_listing(const std::filesystem::path& directory,
                                              Machine& machine);

// The two messages, a second's pause, the listing and a key; the load then returns 0.
void show_missing_file_listing(Context& ctx);

}  // namespace vantro
