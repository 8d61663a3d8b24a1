#pragma once
// What one card of the merged deck becomes from its two copies: its history from the copy that
// studied it last, its review count with every answer counted once, and texts that are never
// silently lost.

#include <cstdint>
#include <set>
#include <vector>

#include "deck_tool/merge/merge_copy.h"
#include "records/records.h"

namespace vantro::deck {

// One copy of the card.
struct CardSide {
  HeaderRecord header;
  TextRecord text;
  bool logged = false;                      // its copy has a review log
  std::vector<const CopyAnswer*> answers;   // the answers to it that count as its copy's
  std::vector<CardFingerprint> texts_seen;  // what its log saw it with
  // Every answer that counts as its copy's, to any card: one its log gives another card (whose
  // line it no longer knows) is counted all the same.
  const std::set<AnswerKey>* counted = nullptr;
};

struct MergedCard {
  HeaderRecord header;
  TextRecord text;
  bool history_from_b = false;  // the level, mark and last review are B's
  bool texts_from_b = false;    // B changed them, and A did not
  bool texts_differ = false;    // both changed them, each its own way: A's are kept
  bool larger_count = false;    // no logs to count by: the larger of the two counts is taken
};

MergedCard merge_card(const CardSide& a, const CardSide& b);

}  // namespace vantro::deck
