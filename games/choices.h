#pragma once
// The five choices of a game's question: item 3 of the asked card and of the four cards that
// follow it in registration order, wrapping at the end of the deck (so a deck of fewer than
// five cards repeats some).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "records/records.h"

namespace vantro {

struct FileStatus;
class WorkFiles;

// The card numbers read, in reading order: n + 4, n + 3, n + 2, n + 1 (modulo the card count)
// and n itself; each goes into the slot of choice permutation entry 4, 3, 2, 1 and 0.
std::array<int, 5> choice_cards(int n, int card_count);

struct Choices {
  std::array<std::string, 5> texts;  // by screen slot 0..4
  TextRecord own;                    // the asked card's text record
  std::size_t longest = 0;           // bytes of the longest choice
};

// Reads the choices of card n; `permutation` entry 0 is the slot of the card's own item 3.
FileStatus read_choices(WorkFiles& work, int n, std::span<const std::uint16_t, 5> permutation,
                        Choices& choices);

}  // namespace vantro
