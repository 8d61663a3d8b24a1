#include "deck_tool/merge/card_pairing.h"

#include <map>

namespace vantro::deck {

namespace {

// Stands for a card already paired: no item of a real card hashes to it, so it matches nothing.
constexpr CardFingerprint kTaken{{~std::uint64_t{0}, ~std::uint64_t{0}, ~std::uint64_t{0}}};

void join(CardPairing& p, std::size_t in_a, std::size_t in_b) {
  p.b_of_a[in_a] = in_b;
  p.a_of_b[in_b] = in_a;
}

std::map<std::uint32_t, std::size_t> lines_by_id(const DeckCopy& copy) {
  std::map<std::uint32_t, std::size_t> out;
  for (std::size_t i = 0; i < copy.ids.size(); ++i) {
    if (copy.ids[i]) out.emplace(*copy.ids[i], i);
  }
  return out;
}

// Identities both logs of one deck began alike are one card.
void pair_by_identity(const DeckCopy& a, const DeckCopy& b, CardPairing& p) {
  if (!a.log.found || !b.log.found || a.log.deck != b.log.deck) return;
  const auto known = [](const CopyLog& own, const CopyLog& other, std::uint32_t id) {
    const auto there = other.births.find(id);
    return there != other.births.end() && own.births.at(id) == there->second;
  };
  const std::map<std::uint32_t, std::size_t> b_lines = lines_by_id(b);
  for (std::size_t i = 0; i < a.ids.size(); ++i) {
    if (!a.ids[i] || !known(a.log, b.log, *a.ids[i])) continue;
    p.a_known_to_b[i] = true;
    if (const auto found = b_lines.find(*a.ids[i]); found != b_lines.end())
      join(p, i, found->second);
  }
  for (std::size_t j = 0; j < b.ids.size(); ++j) {
    p.b_known_to_a[j] = b.ids[j] && known(b.log, a.log, *b.ids[j]);
  }
}

// A card both logs hold one answer to is one card, whatever identity each log gave it.
void pair_by_answers(const DeckCopy& a, const DeckCopy& b, CardPairing& p) {
  const std::map<std::uint32_t, std::size_t> a_lines = lines_by_id(a);
  const std::map<std::uint32_t, std::size_t> b_lines = lines_by_id(b);
  std::map<AnswerKey, std::size_t> a_answer;
  for (const CopyAnswer& answer : a.log.answers) {
    if (const auto found = a_lines.find(answer.card); found != a_lines.end()) {
      a_answer.emplace(answer.key, found->second);
    }
  }
  for (const CopyAnswer& answer : b.log.answers) {
    const auto in_b = b_lines.find(answer.card);
    const auto in_a = a_answer.find(answer.key);
    if (in_b == b_lines.end() || in_a == a_answer.end()) continue;
    if (p.a_of_b[in_b->second] || p.b_of_a[in_a->second]) continue;
    join(p, in_a->second, in_b->second);
  }
}

// What is left, by the rules a log matches an edited deck by: the same three texts on one card
// of each copy, else the same line with the Japanese or the English unchanged.
void pair_by_texts(const DeckCopy& a, const DeckCopy& b, CardPairing& p) {
  std::vector<LoggedCard> left_in_a;
  for (std::size_t i = 0; i < a.fingerprints.size(); ++i) {
    if (p.b_of_a[i] || p.a_known_to_b[i]) continue;
    left_in_a.push_back(
        {static_cast<std::uint32_t>(i + 1), static_cast<int>(i) + 1, a.fingerprints[i]});
  }
  std::vector<CardFingerprint> b_cards = b.fingerprints;
  for (std::size_t j = 0; j < b_cards.size(); ++j) {
    if (p.a_of_b[j] || p.b_known_to_a[j]) b_cards[j] = kTaken;
  }
  const DeckMatching matching = match_deck(left_in_a, b_cards, 0);
  for (std::size_t j = 0; j < matching.cards.size(); ++j) {
    if (matching.cards[j].kind == CardMatchKind::added || b_cards[j] == kTaken) continue;
    join(p, matching.cards[j].id - 1, j);
  }
}

}  // namespace

CardPairing pair_cards(const DeckCopy& a, const DeckCopy& b) {
  CardPairing p;
  p.b_of_a.resize(a.fingerprints.size());
  p.a_of_b.resize(b.fingerprints.size());
  p.a_known_to_b.resize(a.fingerprints.size());
  p.b_known_to_a.resize(b.fingerprints.size());
  pair_by_identity(a, b, p);
  pair_by_answers(a, b, p);
  pair_by_texts(a, b, p);
  return p;
}

}  // namespace vantro::deck
