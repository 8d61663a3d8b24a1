// Reads arbitrary bytes as the system file of either edition: the values always come out in
// range, and what the program writes for them reads back as the same values.

#include "startup/system_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (int max_mode : {2, 4}) {
    const vantro::SystemFile values = vantro::parse_system_file(bytes, max_mode);
    if (values.machine_type < 0 || values.machine_type > 4) std::abort();
    if (values.hp100_mode < 0 || values.hp100_mode > max_mode) std::abort();
    const vantro::SystemFile again =
        vantro::parse_system_file(vantro::system_file_bytes(values), max_mode);
    if (again.machine_type != values.machine_type || again.hp100_mode != values.hp100_mode) {
      std::abort();
    }
  }
  return 0;
}
