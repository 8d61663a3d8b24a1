#include "deck_tool/merge/card_rules.h"

#include <algorithm>
#include <limits>
#include <set>
#include <tuple>

#include "records/card_identity.h"

namespace vantro::deck {

namespace {

std::int64_t latest(const CardSide& side) {
  std::int64_t at = std::numeric_limits<std::int64_t>::min();
  for (const CopyAnswer* answer : side.answers) at = std::max(at, answer->time);
  return at;
}

// Which copy studied the card last: by its latest answer where both copies have logs, else by
// its last review; a tie goes by the history itself, so that the order the copies are named in
// does not matter.
bool b_is_newer(const CardSide& a, const CardSide& b) {
  const bool by_answers = a.logged && b.logged;
  const auto key = [by_answers](const CardSide& side) {
    const HeaderRecord& h = side.header;
    return std::tuple(by_answers ? latest(side) : 0, h.date_stamp, h.review_count, h.level,
                      h.marker);
  };
  return key(b) > key(a);
}

// The reviews the answers of `loser` add that `winner` has not counted.
int added_reviews(const CardSide& winner, const CardSide& loser) {
  std::set<AnswerKey> counted;
  for (const CopyAnswer* answer : winner.answers) counted.insert(answer->key);
  int added = 0;
  for (const CopyAnswer* answer : loser.answers) {
    if (counted.contains(answer->key)) continue;
    if (winner.counted != nullptr && winner.counted->contains(answer->key)) continue;
    if (answer->after.review_count > answer->before.review_count) {
      added += answer->after.review_count - answer->before.review_count;
    }
  }
  return added;
}

bool seen(const std::vector<CardFingerprint>& texts, const CardFingerprint& f) {
  return std::find(texts.begin(), texts.end(), f) != texts.end();
}

}  // namespace

MergedCard merge_card(const CardSide& a, const CardSide& b) {
  MergedCard card;
  card.history_from_b = b_is_newer(a, b);
  const CardSide& winner = card.history_from_b ? b : a;
  const CardSide& loser = card.history_from_b ? a : b;
  card.header = winner.header;
  if (a.logged && b.logged) {
    const int count = winner.header.review_count + added_reviews(winner, loser);
    card.header.review_count = static_cast<std::uint16_t>(std::min(count, 65535));
  } else {
    card.header.review_count = std::max(a.header.review_count, b.header.review_count);
    card.larger_count = a.header.review_count != b.header.review_count;
  }

  card.text = a.text;
  const CardFingerprint in_a = fingerprint_of(a.text);
  const CardFingerprint in_b = fingerprint_of(b.text);
  if (in_a != in_b) {
    // A copy whose texts the other's log saw the card with has not changed them since.
    const bool a_unchanged = seen(b.texts_seen, in_a);
    const bool b_unchanged = seen(a.texts_seen, in_b);
    if (a_unchanged && !b_unchanged) {
      card.text = b.text;
      card.texts_from_b = true;
    } else if (!b_unchanged || a_unchanged) {
      card.texts_differ = true;
    }
  }
  return card;
}

}  // namespace vantro::deck
