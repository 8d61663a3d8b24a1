// Reads arbitrary bytes as the title list and builds the catalogue lines from it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
  const std::vector<std::string> titles = vantro::read_titles(stream);
  std::fclose(stream);
  if (titles.size() > static_cast<std::size_t>(vantro::kDataFileCount)) std::abort();
  for (std::size_t k = 0; k < static_cast<std::size_t>(vantro::kDataFileCount); ++k) {
    const std::optional<std::string_view> title =
        k < titles.size() ? std::optional<std::string_view>(titles[k]) : std::nullopt;
    if (title && title->size() > 79) std::abort();
    const std::string line = vantro::catalogue_line(static_cast<int>(k), title);
    // The title's bracket is at column 21 of every form.
    if (line.size() < 75 || line.substr(21, 2) != "[ ") std::abort();
    if (title && title->size() <= 50 && line.size() != 75) std::abort();
  }
  return 0;
}
