#pragma once
// The lines that tell a review log what became of its cards, and the random identities of decks
// and sessions: shared by the drill programs and by the deck tool, which writes a log without a
// drill session when it imports a deck.

#include <string>
#include <vector>

#include "records/card_identity.h"

namespace vantro {

// A card line for each card that is not the same as the log last saw it, then a removed line
// for each logged card the deck no longer has.
std::string identity_lines(const DeckMatching& matching, const std::vector<CardFingerprint>& deck);

// `digits` random hexadecimal digits.
std::string random_log_identity(int digits);

}  // namespace vantro
