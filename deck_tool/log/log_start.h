#pragma once
// The review log of a deck that has none yet, begun by an export under the deck's lock as the
// drill programs begin it, so that the identities a package names its notes by stay the cards'.

#include <string>

#include "card_format/history_rules.h"
#include "deck_tool/log/deck_log.h"
#include "platform/file_system.h"

namespace vantro::deck {

// The log begun beside `deck_path`, holding the deck's cards and nothing else; none (found is
// false) when it cannot be, `problem` telling why: a drill program has the deck loaded, it
// cannot be locked, it changed since it was read, or the log cannot be written.
DeckLog start_deck_log(FileSystem& files, const std::string& deck_path, const HistoryReading& deck,
                       std::string& problem);

}  // namespace vantro::deck
