#pragma once
// The program's files on a case-sensitive file system.

#include <filesystem>
#include <string>
#include <string_view>

namespace vantro {

// The fixed name `name` in `directory`, found case-insensitively (VANTRO.HST or vantro.hst);
// when no such file exists, the upper-case name, for a new file.
std::filesystem::path resolve_fixed_name(const std::filesystem::path& directory,
                                         std::string_view name);

// Replaces `target` with `bytes` atomically: a temporary file beside it, every write checked,
// the target's mode kept, fsync, rename over it, fsync of the directory. A symbolic link is
// resolved and the real file replaced; a read-only target is not replaced.
// Returns an empty string on success, else the reason (strerror text) for the message.
std::string write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace vantro
