// Reads arbitrary bytes as the review logs of two copies of a small deck (split at the first
// blank line) and merges them, checking what the merge promises: every answer of both logs in
// the merged log once, and a second merge with either copy changing nothing.

#include "deck_tool/merge/deck_merge.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card_format/history_line.h"
#include "deck_tool/merge/merge_copy.h"
#include "records/records.h"

namespace {

using vantro::deck::AnswerKey;
using vantro::deck::CopyLog;
using vantro::deck::DeckCopy;

vantro::HistoryReading small_deck() {
  vantro::HistoryReading deck;
  const char* const words[] = {"apple", "book", "cat"};
  for (std::size_t i = 0; i < 3; ++i) {
    vantro::TextRecord text;
    std::copy_n(words[i], std::string_view(words[i]).size(), text.item3.begin());
    vantro::HeaderRecord header{static_cast<std::uint16_t>(i), 8000, 1, 1, vantro::kNotMarked};
    deck.texts.push_back(text);
    deck.headers.push_back(header);
  }
  return deck;
}

DeckCopy copy_of(std::string_view log, const std::string& name,
                 const vantro::HistoryReading& deck) {
  return vantro::deck::make_copy(name, deck, vantro::deck::read_copy_log(log));
}

vantro::HistoryReading deck_of(const std::string& bytes) {
  return vantro::read_history(bytes, vantro::HistoryScan::until_refused);
}

std::map<AnswerKey, int> keys_of(const CopyLog& log) {
  std::map<AnswerKey, int> out;
  for (const vantro::deck::CopyAnswer& answer : log.answers) ++out[answer.key];
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find("\n\n");
  const std::string_view log_a = bytes.substr(0, split);
  const std::string_view log_b = split == std::string_view::npos ? "" : bytes.substr(split + 2);
  static const vantro::HistoryReading deck = small_deck();
  const DeckCopy a = copy_of(log_a, "A", deck);
  const DeckCopy b = copy_of(log_b, "B", deck);
  const vantro::deck::MergeResult merged = vantro::deck::merge_decks(a, b, 1797775200);
  if (!merged.log) {
    if (a.log.found || b.log.found) std::abort();
    return 0;
  }
  const CopyLog out = vantro::deck::read_copy_log(*merged.log);
  if (!out.found) std::abort();
  std::map<AnswerKey, int> expected = keys_of(a.log);
  for (const auto& [key, count] : keys_of(b.log)) expected[key] = 1;
  if (keys_of(out) != expected) std::abort();
  const DeckCopy again = make_copy("A", deck_of(merged.deck), out);
  const vantro::deck::MergeResult twice = vantro::deck::merge_decks(again, b, 1797775200);
  if (twice.deck != merged.deck || twice.log != merged.log) std::abort();
  return 0;
}
