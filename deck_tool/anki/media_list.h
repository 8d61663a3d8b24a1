#pragma once
// The "media" entry of an Anki package: which of its entries are media files. Older packages
// hold a JSON object from entry name to file name; today's a zstd-compressed protocol buffer
// whose n-th file is in the entry named n.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantro::deck {

// The names of the entries the media list `media` lists, in either form; nothing when it is
// neither, is damaged, or would be larger than `limit` bytes unpacked.
std::optional<std::vector<std::string>> media_entry_names(std::string_view media,
                                                          std::size_t limit);

}  // namespace vantro::deck
