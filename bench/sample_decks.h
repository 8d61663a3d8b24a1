#pragma once
// The decks the benchmarks run on: 5000 cards at most, with the keys and texts a user's deck has.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "records/records.h"

namespace vantro::bench {

// A history file as the program writes it: Japanese meanings (CP932) and an English word per
// card, every item text of its own, so a screen shows which card it is on.
inline std::string sample_history(int n) {
  std::string file;
  for (int c = 0; c < n; ++c) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "M[%d]T[%3d]L[%d]D[%5d][\x96\xbc\x8e\x8c %d][\x8e\xab\x8f\x91\x82\xcc\x88\xd3"
                  "\x96\xa1 %d][vocabulary word %d]\r\n",
                  c % 5 == 0 ? 1 : 2, c % 13 + 1, c % 6 + 1, 300000 + c % 97, c, c, c);
    file += line;
  }
  return file;
}

// The header records of n cards in a scrambled order with many equal keys.
inline std::vector<HeaderRecord> sample_deck(int n) {
  std::vector<HeaderRecord> deck;
  for (int p = 0; p < n; ++p) {
    const auto c = static_cast<std::uint16_t>((p * 7919) % n);
    deck.push_back(HeaderRecord{
        c, 300000U + static_cast<std::uint32_t>(c % 97), static_cast<std::uint16_t>(c % 13 + 1),
        static_cast<std::uint8_t>(c % 6 + 1), c % 5 == 0 ? kMarked : kNotMarked});
  }
  return deck;
}

inline TextRecord sample_text(int c) {
  TextRecord text;
  const std::string words[] = {"item one " + std::to_string(c), "item two " + std::to_string(c),
                               "the third item, the English word " + std::to_string(c)};
  std::copy(words[0].begin(), words[0].end(), text.item1.begin());
  std::copy(words[1].begin(), words[1].end(), text.item2.begin());
  std::copy(words[2].begin(), words[2].end(), text.item3.begin());
  return text;
}

inline std::vector<TextRecord> sample_texts(int n) {
  std::vector<TextRecord> texts;
  for (int c = 0; c < n; ++c) texts.push_back(sample_text(c));
  return texts;
}

}  // namespace vantro::bench
