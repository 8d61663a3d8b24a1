// Reads arbitrary bytes as the small entries of an Anki package and as the names its collation
// compares: a meta entry must name a collection or fail with DeckError, a media list must be
// read or refused, and the collation must be an order (every text equal to itself, the order of
// two texts the reverse of its reverse), whatever the bytes.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "deck_tool/anki/media_list.h"
#include "deck_tool/anki/meta.h"
#include "deck_tool/model/deck_error.h"
#include "deck_tool/sqlite/unicase_collation.h"

namespace {

int sign(int value) { return (value > 0) - (value < 0); }

void compare(std::string_view input) {
  const std::string_view a = input.substr(0, input.size() / 2);
  const std::string_view b = input.substr(input.size() / 2);
  if (vantro::deck::unicase_compare(a, a) != 0) std::abort();
  if (sign(vantro::deck::unicase_compare(a, b)) != -sign(vantro::deck::unicase_compare(b, a))) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks what the rest is read as.
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      try {
        if (vantro::deck::collection_entry_of_meta(input).name.empty()) std::abort();
      } catch (const vantro::deck::DeckError&) {
        return 0;  // a meta entry refused is the other right answer
      }
      break;
    case 1:
      (void)vantro::deck::media_entry_names(input, 1 << 20);
      break;
    default:
      compare(input);
      break;
  }
  return 0;
}
