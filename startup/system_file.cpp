#include "startup/system_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "card_format/read_line.h"
#include "platform/files.h"
#include "startup/machine_types.h"

namespace vantro {

namespace {

constexpr std::string_view kSystemFileName = "VANTRO.SYS";
constexpr int kLineBufferSize = 80;

// Two short lines; anything past this is not read.
constexpr std::size_t kSystemFileLimit = 4096;

// The standard string-to-integer conversion; a value beyond long's range is out of range.
long decimal_value(const char* line) {
  errno = 0;
  const long value = std::strtol(line, nullptr, 10);
  return errno == ERANGE ? LONG_MAX : value;
}

int within(long value, int max) { return (value < 0 || value > max) ? 0 : static_cast<int>(value); }

}  // namespace

SystemFile parse_system_file(std::string_view bytes, int max_hp100_mode) {
  char lines[2][kLineBufferSize] = {};
  // Read through the program's line reader, so the file is taken exactly as any text file.
  const MemoryStream stream(bytes);
  if (stream.get() != nullptr) {
    for (char* line : lines) read_line(line, kLineBufferSize, stream.get());
  }
  return {within(decimal_value(lines[0]), kMaxMachineType),
          within(decimal_value(lines[1]), max_hp100_mode)};
}

std::string system_file_bytes(const SystemFile& values) {
  char out[64];
  const int size =
      std::snprintf(out, sizeof out, "%d\r\n%.1d\r\n", values.machine_type, values.hp100_mode);
  return std::string(out, size > 0 ? static_cast<std::size_t>(size) : 0U);
}

SystemFile read_system_file(FileSystem& fs, const std::filesystem::path& directory,
                            int max_hp100_mode) {
  // A missing or unreadable file, or one that is no file at all (a FIFO, a device), gives the
  // values of a first start.
  const DataFile file =
      read_data_file(fs, resolve_fixed_name(directory, kSystemFileName), kSystemFileLimit);
  if (file.status == DataFile::Status::missing || file.status == DataFile::Status::unreadable) {
    return {};
  }
  return parse_system_file(file.bytes, max_hp100_mode);
}

void write_system_file(FileSystem& fs, const std::filesystem::path& directory,
                       const SystemFile& values) {
  // Replaced whole, so a failed write leaves the previous setting for the next start.
  (void)write_file_atomically(fs, resolve_fixed_name(directory, kSystemFileName),
                              system_file_bytes(values));
}

}  // namespace vantro
