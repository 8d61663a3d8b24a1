#include "records/log_identities.h"

#include <cstdio>
#include <random>

namespace vantro {

namespace {

std::string_view match_name(CardMatchKind kind) {
  switch (kind) {
    case CardMatchKind::same:
      return "same";
    case CardMatchKind::moved:
      return "moved";
    case CardMatchKind::edited:
      return "edited";
    case CardMatchKind::added:
      return "new";
  }
  return "new";
}

}  // namespace

std::string identity_lines(const DeckMatching& matching, const std::vector<CardFingerprint>& deck) {
  std::string out;
  for (std::size_t card = 0; card < matching.cards.size() && card < deck.size(); ++card) {
    const CardMatch& match = matching.cards[card];
    if (match.kind == CardMatchKind::same) continue;
    LogLine line;
    line.kind = LogKind::card;
    line.card = match.id;
    line.line = static_cast<int>(card) + 1;
    line.fingerprint = deck[card];
    line.how = match_name(match.kind);
    out += format_log_line(line);
  }
  for (const std::uint32_t removed : matching.removed) {
    LogLine line;
    line.kind = LogKind::removed;
    line.card = removed;
    out += format_log_line(line);
  }
  return out;
}

std::string random_log_identity(int digits) {
  std::random_device device;
  std::string out;
  while (static_cast<int>(out.size()) < digits) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
    out += part;
  }
  out.resize(static_cast<std::size_t>(digits));
  return out;
}

}  // namespace vantro
