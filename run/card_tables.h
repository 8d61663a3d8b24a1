#pragma once
// The resident tables of the card store and the file names of the chosen deck.

#include <array>
#include <cstdint>
#include <string>

#include "records/records.h"

namespace vantro {

// Entry j: the new deck position of the card at deck position j during a shuffle.
using CardOrderTable = std::array<std::uint16_t, kMaxCards>;

// How many cards have each level; index 0 is level 1.
using LevelCounts = std::array<std::uint16_t, 6>;

// The four file names of the chosen deck, relative to the current directory.
struct DeckFileNames {
  std::string history = "VANTRO.HST";
  std::string full_listing = "VANTRO.TXT";
  std::string bilingual_listing = "VANTRO.DOC";
  std::string score = "VANTRO.SCO";
};

}  // namespace vantro
