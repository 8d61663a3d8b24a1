#pragma once
// The zstd compression of today's Anki collections.

#include <cstddef>
#include <string>
#include <string_view>

namespace vantro::deck {

// The bytes `compressed` holds (one or more frames), refused when there would be more than
// `limit` of them. Throws DeckError.
std::string zstd_decompress(std::string_view compressed, std::size_t limit);

}  // namespace vantro::deck
