#pragma once
// Where a stable sort by key puts each card of the deck.

#include <cstdint>
#include <span>
#include <vector>

namespace vantro {

enum class SortDirection { ascending, descending };

// keys[j] is the key of the card at deck position j; entry j of the result is the deck
// position that card moves to. Cards with equal keys keep their relative order, in either
// direction.
std::vector<std::uint16_t> sort_keys(std::span<const std::uint32_t> keys, SortDirection direction);

}  // namespace vantro
