// Reads arbitrary bytes as a text file, line by line, with both line readers.

#include "card_format/read_line.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::FILE* stream_of(std::string& bytes) {
  return bytes.empty() ? std::fopen("/dev/null", "rb") : fmemopen(bytes.data(), bytes.size(), "rb");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int buffer_size = 3 + data[0] % 254;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  // The buffer is exactly as large as it claims, so a write past it is caught.
  std::FILE* stream = stream_of(bytes);
  std::unique_ptr<char[]> buffer(new char[static_cast<std::size_t>(buffer_size)]);
  std::size_t total = 0;
  for (;;) {
    const int got = vantro::read_line(buffer.get(), buffer_size, stream);
    if (got < 0 || got > buffer_size) std::abort();
    if (got == 0) break;
    if (buffer[got - 1] != '\0') std::abort();
    total += static_cast<std::size_t>(got);
    if (total > 2 * bytes.size() + 2) std::abort();  // every call consumes input
  }
  std::fclose(stream);

  // The whole-line reader never keeps a line feed or a CR and reads no more lines than there
  // are.
  std::string line;
  std::size_t lines = 0;
  std::size_t at = 0;
  while (vantro::read_whole_line(bytes, at, line)) {
    if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) std::abort();
    ++lines;
  }
  std::size_t ends = 0;
  for (char c : bytes) ends += c == '\n' || c == '\r';
  if (lines > ends + 1) std::abort();
  return 0;
}
