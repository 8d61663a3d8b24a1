#include "deck_tool/merge/log_union.h"

#include <algorithm>
#include <map>
#include <set>

#include "deck_tool/log/log_time.h"
#include "records/review_log_line.h"

namespace vantro::deck {

namespace {

std::string card_line(std::uint32_t id, int line, const CardFingerprint& f, std::string_view how) {
  LogLine out;
  out.kind = LogKind::card;
  out.card = id;
  out.line = line;
  out.fingerprint = f;
  out.how = how;
  return format_log_line(out);
}

std::string removed_line(std::uint32_t id) {
  LogLine out;
  out.kind = LogKind::removed;
  out.card = id;
  return format_log_line(out);
}

// The identities of the merged deck's cards, and where the other log's identities go.
struct Identities {
  std::vector<std::uint32_t> of_card;
  std::map<std::uint32_t, std::uint32_t> from_other;
  std::uint32_t next = 1;
};

Identities identities(const DeckCopy& base, const DeckCopy& other,
                      const std::vector<PlannedCard>& cards) {
  Identities ids;
  // Never one either log names: the other log's identities may come back in a later merge.
  ids.next = std::max({base.log.reading.next_card, other.log.reading.next_card, base.log.next_free,
                       other.log.next_free});
  for (const PlannedCard& card : cards) {
    std::optional<std::uint32_t> id;
    if (card.base_line) id = base.ids[*card.base_line];
    const std::optional<std::uint32_t> theirs =
        card.other_line ? other.ids[*card.other_line] : std::nullopt;
    // A card the base log knows and removed, which the other copy kept, keeps its identity.
    if (!id && theirs && known_alike(base.log, other.log, *theirs)) id = theirs;
    if (!id) id = ids.next++;
    ids.of_card.push_back(*id);
    if (theirs) ids.from_other.emplace(*theirs, *id);
  }
  return ids;
}

// What the base log must learn of the merged deck's cards: each new, moved or edited one, and
// each it knows that the merged deck has no more.
std::string card_lines(const DeckCopy& base, const std::vector<PlannedCard>& cards,
                       const Identities& ids) {
  std::map<std::uint32_t, const LoggedCard*> known;
  for (const LoggedCard& card : base.log.reading.cards) known.emplace(card.id, &card);
  std::string out;
  std::set<std::uint32_t> kept;
  for (std::size_t k = 0; k < cards.size(); ++k) {
    const std::uint32_t id = ids.of_card[k];
    const int line = static_cast<int>(k) + 1;
    kept.insert(id);
    const auto found = known.find(id);
    if (found == known.end()) {
      out += card_line(id, line, cards[k].fingerprint, "new");
    } else if (found->second->fingerprint != cards[k].fingerprint) {
      out += card_line(id, line, cards[k].fingerprint, "edited");
    } else if (found->second->line != line) {
      out += card_line(id, line, cards[k].fingerprint, "moved");
    }
  }
  for (const LoggedCard& card : base.log.reading.cards) {
    if (!kept.contains(card.id)) out += removed_line(card.id);
  }
  return out;
}

// The other log's answers the base lacks, each under the identity its card has now; a card that
// is in neither deck gets one of its own, removed at once, so that no card is ever given it.
std::string other_answers(const DeckCopy& base, const DeckCopy& other, Identities& ids,
                          std::vector<std::string>& sessions) {
  std::set<AnswerKey> held;
  for (const CopyAnswer& answer : base.log.answers) held.insert(answer.key);
  std::string out;
  std::set<std::string> listed;
  for (const CopyAnswer& answer : other.log.answers) {
    if (held.contains(answer.key)) continue;
    std::optional<LogLine> line = parse_log_line(answer.line);
    if (!line) continue;
    auto to = ids.from_other.find(answer.card);
    if (to == ids.from_other.end()) {
      const std::uint32_t id =
          known_alike(base.log, other.log, answer.card) ? answer.card : ids.next++;
      to = ids.from_other.emplace(answer.card, id).first;
      if (id != answer.card || !base.log.knows(id)) {
        const auto birth = other.log.births.find(answer.card);
        const CardBirth was = birth != other.log.births.end() ? birth->second : CardBirth{};
        out += card_line(id, was.line, was.fingerprint, "new") + removed_line(id);
      }
    }
    line->card = to->second;
    out += format_log_line(*line);
    if (listed.insert(answer.key.session).second) sessions.push_back(answer.key.session);
  }
  return out;
}

// Each session whose answers the merged deck has taken is saved in it; one left with the break
// key stays so, and one saved in a deck beside stays so unless the other copy is that deck.
std::string session_ends(const DeckCopy& base, const DeckCopy& other,
                         const std::vector<std::string>& appended, std::string_view time) {
  std::string out;
  for (const OpenSession& open : base.log.reading.open_sessions) {
    out += session_end_line(LogKind::saved, open.id, time);
  }
  for (const auto& [session, file] : base.log.elsewhere) {
    if (other.log.saved.contains(session)) out += session_end_line(LogKind::saved, session, time);
  }
  for (const std::string& session : appended) {
    if (base.log.saved.contains(session) || base.log.discarded.contains(session)) continue;
    if (counts(other.log, session)) {
      out += session_end_line(LogKind::saved, session, time);
    } else if (other.log.discarded.contains(session)) {
      out += session_end_line(LogKind::discarded, session, time);
    } else if (const auto went = other.log.elsewhere.find(session);
               went != other.log.elsewhere.end() && !base.log.elsewhere.contains(session)) {
      out += session_end_line(LogKind::elsewhere, session, time, went->second);
    }
  }
  return out;
}

// The base log's lines, but for each that says a session went to a deck beside when the other
// copy is where it went: the merged deck holds that session's work.
std::string base_lines(const DeckCopy& base, const DeckCopy& other) {
  std::string out;
  for (const std::string& text : base.log.lines) {
    if (const std::optional<LogLine> line = parse_log_line(text);
        line && line->kind == LogKind::elsewhere && other.log.saved.contains(line->session)) {
      continue;
    }
    out += text;
    out += '\n';
  }
  return out;
}

}  // namespace

bool known_alike(const CopyLog& one, const CopyLog& other, std::uint32_t id) {
  if (!one.found || !other.found || one.deck != other.deck) return false;
  const auto a = one.births.find(id);
  const auto b = other.births.find(id);
  return a != one.births.end() && b != other.births.end() && a->second == b->second;
}

std::string union_log(const DeckCopy& base, const DeckCopy& other,
                      const std::vector<PlannedCard>& cards, std::int64_t now) {
  Identities ids = identities(base, other, cards);
  std::string out = base_lines(base, other);
  out += card_lines(base, cards, ids);
  std::vector<std::string> sessions;
  out += other_answers(base, other, ids, sessions);
  out += session_ends(base, other, sessions, local_log_time(now));
  return out;
}

}  // namespace vantro::deck
