#include "records/card_identity.h"

#include <string_view>
#include <unordered_map>

#include "platform/fnv1a.h"

namespace vantro {

namespace {

constexpr std::size_t kNoCard = static_cast<std::size_t>(-1);

std::uint64_t item_hash(std::string_view bytes) { return fnv1a(bytes); }

struct FingerprintHash {
  std::size_t operator()(const CardFingerprint& f) const {
    return static_cast<std::size_t>(f.items[0] ^ (f.items[1] * 31) ^ (f.items[2] * 131));
  }
};

// Each line of the deck whose texts match exactly one logged card, matched to that card; when
// several lines match one logged card, only the one on its line is it.
void match_by_texts(const std::vector<LoggedCard>& logged, const std::vector<CardFingerprint>& deck,
                    std::vector<std::size_t>& of_line, std::vector<bool>& taken) {
  std::unordered_map<CardFingerprint, std::size_t, FingerprintHash> by_texts;
  std::unordered_map<CardFingerprint, int, FingerprintHash> logged_count;
  for (std::size_t i = 0; i < logged.size(); ++i) {
    by_texts.emplace(logged[i].fingerprint, i);
    ++logged_count[logged[i].fingerprint];
  }
  std::vector<std::vector<std::size_t>> claims(logged.size());
  for (std::size_t line = 0; line < deck.size(); ++line) {
    const auto found = by_texts.find(deck[line]);
    if (found == by_texts.end() || logged_count[deck[line]] != 1) continue;
    claims[found->second].push_back(line);
  }
  for (std::size_t card = 0; card < logged.size(); ++card) {
    std::size_t chosen = kNoCard;
    if (claims[card].size() == 1) chosen = claims[card][0];
    for (const std::size_t line : claims[card]) {
      if (claims[card].size() > 1 && static_cast<int>(line) + 1 == logged[card].line) chosen = line;
    }
    if (chosen == kNoCard) continue;
    of_line[chosen] = card;
    taken[card] = true;
  }
}

}  // namespace

CardFingerprint fingerprint_of(const TextRecord& text) {
  return {{item_hash(item_text(text.item1)), item_hash(item_text(text.item2)),
           item_hash(item_text(text.item3))}};
}

DeckMatching match_deck(const std::vector<LoggedCard>& logged,
                        const std::vector<CardFingerprint>& deck, std::uint32_t next_id) {
  std::vector<std::size_t> of_line(deck.size(), kNoCard);
  std::vector<bool> taken(logged.size(), false);
  match_by_texts(logged, deck, of_line, taken);

  std::unordered_map<int, std::size_t> on_line;
  for (std::size_t i = 0; i < logged.size(); ++i) on_line.emplace(logged[i].line, i);
  DeckMatching matching;
  matching.next_id = next_id;
  matching.cards.resize(deck.size());
  for (std::size_t line = 0; line < deck.size(); ++line) {
    CardMatch& match = matching.cards[line];
    std::size_t card = of_line[line];
    if (card != kNoCard) {
      match.kind = logged[card].line == static_cast<int>(line) + 1 ? CardMatchKind::same
                                                                   : CardMatchKind::moved;
    } else if (const auto found = on_line.find(static_cast<int>(line) + 1);
               found != on_line.end() && !taken[found->second]) {
      const CardFingerprint& was = logged[found->second].fingerprint;
      if (was.items[1] == deck[line].items[1] || was.items[2] == deck[line].items[2]) {
        card = found->second;
        taken[card] = true;
        match.kind = was == deck[line] ? CardMatchKind::same : CardMatchKind::edited;
      }
    }
    match.id = card != kNoCard ? logged[card].id : matching.next_id++;
  }
  for (std::size_t i = 0; i < logged.size(); ++i) {
    if (!taken[i]) matching.removed.push_back(logged[i].id);
  }
  return matching;
}

}  // namespace vantro
