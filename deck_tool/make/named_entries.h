#pragma once
// The EDICT entries an English word's translations name that EDICT glosses with a longer
// phrase ending in the word: 駅, "railway station", is the translation of "station", and no
// gloss of it is "station" alone.

#include <string_view>

#include "deck_tool/make/edict_dictionary.h"
#include "deck_tool/make/translation_agreement.h"

namespace vantro::deck {

// Adds those entries to the matches of each word of `translations`, as a match whose gloss
// explains the word in front ("railway station" as "(railway) station"): the first such gloss of
// the entry, where it has no match of the word already.
void add_named_entries(std::string_view dictionary, const Translations& translations,
                       GlossIndex& index);

}  // namespace vantro::deck
