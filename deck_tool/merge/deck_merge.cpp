/*
 * Joins two copies of a deck card by card, then their review logs if there are any. The Merger's
 * constructor pairs the cards and gathers the answers that count. take_cards has to run next: it
 * fills taken_ with the cards that stay, along with the counts and conflict lines. finish then
 * writes the deck from taken_ and plans the log from the same list, so that both agree on the
 * cards and their order.
 */
#include "deck_tool/merge/deck_merge.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "card_format/history_line.h"
#include "deck_tool/merge/card_pairing.h"
#include "deck_tool/merge/card_rules.h"
#include "deck_tool/merge/log_union.h"
#include "deck_tool/model/item_text.h"

namespace vantro::deck {

namespace {

using AnswersByCard = std::map<std::uint32_t, std::vector<const CopyAnswer*>>;

// The answers of `own`'s log that count as its copy's, by card.
AnswersByCard counted_answers(const DeckCopy& own) {
  AnswersByCard out;
  for (const CopyAnswer& answer : own.log.answers) {
    // The map points into `own.log.answers`, so the copy must stay alive and unchanged while the
    // map is in use.
    if (counts(own.log, answer.key.session)) out[answer.card].push_back(&answer);
  }
  return out;
}

// Drops the cards and keeps only session and sequence, by which an answer can be recognized even
// when the two logs give it different cards.
std::set<AnswerKey> keys_of(const AnswersByCard& answers) {
  std::set<AnswerKey> out;
  for (const auto& [card, list] : answers) {
    for (const CopyAnswer* answer : list) out.insert(answer->key);
  }
  return out;
}

std::string texts_of(const TextRecord& text) {
  return "[" + item_to_utf8(item_text(text.item1)) + "][" + item_to_utf8(item_text(text.item2)) +
         "][" + item_to_utf8(item_text(text.item3)) + "]";
}

// A card of the merged deck, with where it came from.
struct Taken {
  // Lines count from 0, and at least one of the two is set; both are for a card that was paired.
  std::optional<std::size_t> a_line;
  std::optional<std::size_t> b_line;
  HeaderRecord header;
  TextRecord text;
};

class Merger {
 public:
  Merger(const DeckCopy& a, const DeckCopy& b)
      : a_(a),
        b_(b),
        pairing_(pair_cards(a, b)),
        a_answers_(counted_answers(a)),
        b_answers_(counted_answers(b)),
        a_counted_(keys_of(a_answers_)),
        b_counted_(keys_of(b_answers_)) {}

  // A pair stands where A has it, and the cards only B has follow at the end. With x, y in A and
  // z, y in B the result is x, y, z, if none was removed.
  void take_cards() {
    for (std::size_t i = 0; i < a_.deck.headers.size(); ++i) {
      if (const auto j = pairing_.b_of_a[i]) {
        take_both(i, *j);
      } else {
        take_one(a_, b_, i, pairing_.a_known_to_b[i], a_answers_, true);
      }
    }
    for (std::size_t j = 0; j < b_.deck.headers.size(); ++j) {
      if (!pairing_.a_of_b[j]) take_one(b_, a_, j, pairing_.b_known_to_a[j], b_answers_, false);
    }
  }

  // To be called once: it moves the result out.
  MergeResult finish(std::int64_t now) {
    for (std::size_t k = 0; k < taken_.size(); ++k) {
      // The number a card had in its copy gives way to its place in the merged deck, counted from
      // 0.
      taken_[k].header.card_number = static_cast<std::uint16_t>(k);
      result_.deck += format_history_line(taken_[k].header, taken_[k].text);
    }
    result_.counts.cards = static_cast<int>(taken_.size());
    count_answers();
    // union_log needs a base that has a log: A's if there is one, otherwise B's. The line numbers
    // below swap roles along with the copies, or they would index the wrong deck.
    const bool a_base = a_.log.found;
    if (a_base || b_.log.found) {
      std::vector<PlannedCard> planned;
      for (const Taken& card : taken_) {
        const auto base_line = a_base ? card.a_line : card.b_line;
        const auto other_line = a_base ? card.b_line : card.a_line;
        planned.push_back({base_line, other_line, fingerprint_of(card.text)});
      }
      result_.log = a_base ? union_log(a_, b_, planned, now) : union_log(b_, a_, planned, now);
    }
    return std::move(result_);
  }

 private:
  // `copy` must be a_ or b_ itself, since its address decides which set of counted answers goes
  // with it.
  CardSide side(const DeckCopy& copy, std::size_t line, const AnswersByCard& answers) const {
    CardSide out{copy.deck.headers[line],
                 copy.deck.texts[line],
                 copy.log.found,
                 {},
                 {},
                 &copy == &a_ ? &a_counted_ : &b_counted_};
    // A card without an identity, because its copy has no log or the log does not know it, goes on
    // with no answers and no texts seen.
    if (const auto id = copy.ids[line]) {
      if (const auto found = answers.find(*id); found != answers.end()) out.answers = found->second;
      if (const auto seen = copy.log.texts_seen.find(*id); seen != copy.log.texts_seen.end()) {
        out.texts_seen = seen->second;
      }
    }
    return out;
  }

  void take_both(std::size_t i, std::size_t j) {
    const MergedCard card = merge_card(side(a_, i, a_answers_), side(b_, j, b_answers_));
    MergeCounts& c = result_.counts;
    ++c.in_both;
    ++(card.history_from_b ? c.history_from_b : c.history_from_a);
    c.texts_from_b += card.texts_from_b;
    c.larger_count += card.larger_count;
    if (card.texts_differ) {
      result_.conflicts.push_back(place(i, j) + ": both copies changed the texts: kept " +
                                  texts_of(a_.deck.texts[i]) + ", not " + b_.name + "'s " +
                                  texts_of(b_.deck.texts[j]));
    }
    taken_.push_back({i, j, card.header, card.text});
  }

  // A card of one copy only: kept, unless the other copy removed it and this one has not
  // studied it since.
  void take_one(const DeckCopy& own, const DeckCopy& other, std::size_t line, bool known,
                const AnswersByCard& answers, bool is_a) {
    MergeCounts& c = result_.counts;
    // Only a card the other copy once knew can have been removed there; one it never knew is new
    // and is kept without a test.
    if (known) {
      const std::uint32_t id = *own.ids[line];
      const CardSide card = side(own, line, answers);
      // With no counted answers this stays at the minimum, which is never above the bound, so the
      // card is left out.
      std::int64_t latest = std::numeric_limits<std::int64_t>::min();
      for (const CopyAnswer* answer : card.answers) latest = std::max(latest, answer->time);
      // An answer in the very second of the bound is not later than the removal: with a bound of
      // 1000, a latest answer at 1000 drops the card and one at 1001 keeps it and reports a
      // conflict.
      if (latest <= other.log.removal_bound(id)) {
        ++c.removed;
        return;
      }
      result_.conflicts.push_back(own.name + ":" + std::to_string(line + 1) + ": " +
                                  texts_of(own.deck.texts[line]) + " kept: " + other.name +
                                  " removed it, and " + own.name + " studied it since");
    }
    ++(is_a ? c.only_a : c.only_b);
    Taken taken{std::nullopt, std::nullopt, own.deck.headers[line], own.deck.texts[line]};
    (is_a ? taken.a_line : taken.b_line) = line;
    taken_.push_back(taken);
  }

  std::string place(std::size_t i, std::size_t j) const {
    return a_.name + ":" + std::to_string(i + 1) + " and " + b_.name + ":" + std::to_string(j + 1);
  }

  // Takes every answer in the logs, those of discarded sessions too, unlike a_answers_ and
  // b_answers_.
  void count_answers() {
    std::set<AnswerKey> in_a;
    for (const CopyAnswer& answer : a_.log.answers) in_a.insert(answer.key);
    MergeCounts& c = result_.counts;
    c.answers_a = static_cast<int>(in_a.size());
    for (const CopyAnswer& answer : b_.log.answers) {
      ++(in_a.contains(answer.key) ? c.answers_both : c.answers_b);
    }
  }

  const DeckCopy& a_;
  const DeckCopy& b_;
  CardPairing pairing_;
  // These stand before the counted sets because members are initialized in the order of
  // declaration, and the sets are built from them.
  AnswersByCard a_answers_;
  AnswersByCard b_answers_;
  std::set<AnswerKey> a_counted_;
  std::set<AnswerKey> b_counted_;
  std::vector<Taken> taken_;
  MergeResult result_;
};

}  // namespace

// The copies are not interchangeable: A sets the card order, its log is the preferred base, and
// its texts stay when both copies changed them.
MergeResult merge_decks(const DeckCopy& a, const DeckCopy& b, std::int64_t now) {
  Merger merger(a, b);
  merger.take_cards();
  return merger.finish(now);
}

}  // namespace vantro::deck
