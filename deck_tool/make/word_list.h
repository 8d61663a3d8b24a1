#pragma once
// The English words a deck is made of: a learner's list, one word or phrase a line, or the words
// of a text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deck_tool/make/sense_rank.h"

namespace vantro::deck {

struct ListedWord {
  std::string english;                  // as given, without its part-of-speech marker
  std::optional<WordClass> word_class;  // the marker's: "accept (v)"
  int line = 0;                         // of the list or the text, from 1
  bool from_text = false;               // a word of running text, whose plain form is wanted first
};

// Blank lines and lines that start with "#" are skipped; spaces and tabs around a word dropped.
std::vector<ListedWord> read_word_list(std::string_view utf8);

// The words of a text in the order they first appear, in lower case: without the function
// words, without what stands only capitalised in the middle of a sentence (a name), without
// single letters and the contractions ("don't"); "Tom's" is "tom".
std::vector<ListedWord> words_of_text(std::string_view utf8);

}  // namespace vantro::deck
