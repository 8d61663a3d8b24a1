#pragma once
// The review log written beside a deck imported from an Anki package: Anki's answers to its
// cards, each once. Over a log already there (a deck of ours imported back) its answers stay,
// and an Anki answer at the second and to the card of one it holds is that answer, not another.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card_format/history_rules.h"
#include "deck_tool/anki/collection.h"

namespace vantro::deck {

struct ImportedLog {
  std::string bytes;
  int added = 0;         // Anki's answers new to the log
  int known = 0;         // Anki's answers the log held already
  bool foreign = false;  // the file in the log's place is no log of ours: it is left alone
};

// `existing`: the bytes of the log beside the deck's file, empty for none; `answers` by line of
// `deck`; `now` the calendar second the import was made. Foreign when `existing` is no log of
// ours. Nothing where there is no log and Anki holds no answers to the deck's cards: a deck
// without a log gets its log with its first answer.
std::optional<ImportedLog> imported_log(std::string_view existing, const HistoryReading& deck,
                                        const std::vector<std::vector<AnkiAnswer>>& answers,
                                        std::int64_t now);

}  // namespace vantro::deck
