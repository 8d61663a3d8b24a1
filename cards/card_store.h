#pragma once
// The resident tables of the card store.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vantro {

inline constexpr int kMaxCards = 5000;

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

// The three work files: text records, header records, and the scratch file of a reordering.
struct WorkFileNames {
  int drive = 0;  // the work drive they are on: 0 the current directory, 1..8 drives A..H
  std::filesystem::path text = "VANTRO1.$$$";
  std::filesystem::path header = "VANTRO2.$$$";
  std::filesystem::path scratch = "VANTRO3.$$$";
};

}  // namespace vantro
