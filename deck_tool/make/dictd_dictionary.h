#pragma once
// A dictionary in the dictd server's format: an index, one headword a line ("word TAB offset TAB
// length", the numbers in dictd's base64, digits A-Z a-z 0-9 + /), and the entries' text one after
// another, compressed with dictzip, which is gzip with a table of chunks in its header.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vantro::deck {

// A number in dictd's base64; nothing where it has a character of no digit or is too long.
std::optional<std::uint64_t> dictd_number(std::string_view digits);

// The text of a gzip stream, whole (every member of it); nothing where it is none, is damaged or
// would be longer than `limit`.
std::optional<std::string> inflate_gzip(std::string_view compressed, std::size_t limit);

// Whether the bytes are an index of this format at all: most of the first lines are index lines.
bool looks_like_dictd_index(std::string_view index);

// The entries of the headwords asked for (in lower case), by headword, from the index and the
// text; a headword the index has only in other case ("Monday") counts where it has none in lower
// case. An index line that is not of the format, or points past the text, is passed over.
using DictdEntries = std::unordered_map<std::string, std::vector<std::string_view>>;
DictdEntries dictd_entries(std::string_view index, std::string_view text,
                           const std::unordered_set<std::string>& wanted);

}  // namespace vantro::deck
