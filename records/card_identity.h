#pragma once
// A card keeps its identity in the review log while it keeps its texts or its line: a deck is
// matched to the cards its log knows, and whatever cannot be matched surely is a new card, for
// one card's history must never pass to another.

#include <cstdint>
#include <vector>

#include "records/records.h"
#include "records/review_log_line.h"

namespace vantro {

struct LoggedCard {
  std::uint32_t id = 0;
  int line = 0;  // its line in the history file, from 1
  CardFingerprint fingerprint;
};

CardFingerprint fingerprint_of(const TextRecord& text);

enum class CardMatchKind { same, moved, edited, added };

struct CardMatch {
  std::uint32_t id = 0;
  CardMatchKind kind = CardMatchKind::added;
  friend bool operator==(const CardMatch&, const CardMatch&) = default;
};

struct DeckMatching {
  std::vector<CardMatch> cards;        // one a line of the deck, in its order
  std::vector<std::uint32_t> removed;  // logged cards the deck no longer has
  std::uint32_t next_id = 1;           // the identity the next new card gets
};

// Matches the deck's cards (their fingerprints, line 1 first) to the logged ones: a card whose
// three items match exactly one logged card is that card wherever it stands; then a card on a
// logged card's line with item 2 or item 3 unchanged is that card edited; anything else is new,
// numbered from `next_id`.
DeckMatching match_deck(const std::vector<LoggedCard>& logged,
                        const std::vector<CardFingerprint>& deck, std::uint32_t next_id);

}  // namespace vantro
