#pragma once
// The system file VANTRO.SYS: the machine type on line 1 and the HP100 mode on line 2.

#include <filesystem>
#include <string>
#include <string_view>

namespace vantro {

class FileSystem;

struct SystemFile {
  int machine_type = 0;
  int hp100_mode = 0;
};

// The values of a system file's contents; a missing line or a value out of range reads as 0.
SystemFile parse_system_file(std::string_view bytes, int max_hp100_mode);

// The six bytes the program writes: each value and CR LF.
std::string system_file_bytes(const SystemFile& values);

// Reads VANTRO.SYS in `directory` (any case); a missing or unreadable file gives type 0, mode 0.
SystemFile read_system_file(FileSystem& fs, const std::filesystem::path& directory,
                            int max_hp100_mode);

// Stores the values; when the file cannot be written they hold for this run only.
void write_system_file(FileSystem& fs, const std::filesystem::path& directory,
                       const SystemFile& values);

}  // namespace vantro
