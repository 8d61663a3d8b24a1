#pragma once
// A deck as an Anki package: the package Anki writes for its older versions, a zip of
// "collection.anki2" (schema 11) and "media", which Anki, AnkiDroid, AnkiMobile and Mnemosyne
// all import with each card's progress.

#include <cstdint>
#include <string>
#include <string_view>

#include "card_format/history_rules.h"
#include "deck_tool/log/deck_log.h"

namespace vantro::deck {

// One deck named `deck_name` (UTF-8) of one note a card, made at calendar time `now`. A card
// never reviewed is new; a reviewed one is a review card whose interval its level sets, due
// that many days after its last review. Anki's review log holds each answer the deck's own
// `log` holds of a card, else the card's last review. A card the log knows is a note named
// by its identity and the deck's, so that it stays that note when its texts are corrected and
// another deck's card of the same texts is another note; any other card's note is named by its
// texts. Throws DeckError.
std::string export_package(const HistoryReading& deck, std::string_view deck_name, std::int64_t now,
                           const DeckLog* log = nullptr);

}  // namespace vantro::deck
