#include "records/log_identities.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <system_error>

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
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string out(static_cast<std::size_t>(digits), '0');
  std::size_t done = 0;
  while (done < out.size()) {
    unsigned char bytes[32];
    const std::size_t wanted = std::min(sizeof bytes, (out.size() - done + 1) / 2);
    const ssize_t got = ::getrandom(bytes, wanted, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw std::system_error(errno, std::generic_category(), "getrandom");
    for (ssize_t i = 0; i < got && done < out.size(); ++i) {
      out[done++] = kHex[bytes[i] >> 4];
      if (done < out.size()) out[done++] = kHex[bytes[i] & 0xF];
    }
  }
  return out;
}

}  // namespace vantro
