#pragma once
// A deck as an Anki package: the package Anki writes for its older versions, a zip of
// "collection.anki2" (schema 11) and "media", which Anki, AnkiDroid, AnkiMobile and Mnemosyne
// all import with each card's progress.

#include <cstdint>
#include <string>
#include <string_view>

#include "card_format/history_rules.h"

namespace vantro::deck {

// One deck named `deck_name` (UTF-8) of one note a card, made at calendar time `now`. A card
// never reviewed is new; a reviewed one is a review card whose interval its level sets, due
// that many days after its last review, with that review in the review log. Throws
// PackageError.
std::string export_package(const HistoryReading& deck, std::string_view deck_name,
                           std::int64_t now);

}  // namespace vantro::deck
