#include "records/answer_recovery.h"

#include <unordered_map>

namespace vantro {

namespace {

void apply(HeaderRecord& header, const CardHistory& history) {
  header.level = history.level;
  header.marker = history.marker;
  header.review_count = history.review_count;
  header.date_stamp = history.date_stamp;
}

}  // namespace

CardHistory history_of(const HeaderRecord& header) {
  return {header.level, header.marker, header.review_count, header.date_stamp};
}

Recovery recover_answers(const std::vector<OpenSession>& sessions,
                         const std::vector<std::uint32_t>& ids,
                         std::vector<HeaderRecord>& headers) {
  std::unordered_map<std::uint32_t, std::size_t> card_of;
  for (std::size_t card = 0; card < ids.size(); ++card) card_of.emplace(ids[card], card);

  // Each card's changes in the order they were made, sessions one after the other.
  std::unordered_map<std::size_t, std::vector<const LoggedChange*>> changes_of;
  std::vector<std::size_t> order;
  for (const OpenSession& session : sessions) {
    for (const LoggedChange& change : session.changes) {
      const auto found = card_of.find(change.card);
      if (found == card_of.end()) continue;  // a card the deck no longer has
      std::vector<const LoggedChange*>& list = changes_of[found->second];
      if (list.empty()) order.push_back(found->second);
      list.push_back(&change);
    }
  }

  std::vector<HeaderRecord*> by_number(ids.size(), nullptr);
  for (HeaderRecord& header : headers) {
    if (header.card_number < by_number.size()) by_number[header.card_number] = &header;
  }
  Recovery recovery;
  for (const std::size_t card : order) {
    HeaderRecord* header = by_number[card];
    if (header == nullptr) continue;
    const std::vector<const LoggedChange*>& list = changes_of[card];
    const CardHistory now = history_of(*header);
    if (now == list.back()->after) continue;
    // The line holds the state before the first change, or after one the file already has
    // (an earlier session that saved without its mark reaching the log).
    std::size_t from = list.size();
    if (now == list.front()->before) {
      from = 0;
    } else {
      for (std::size_t k = list.size(); k-- > 0;) {
        if (list[k]->after == now) {
          from = k + 1;
          break;
        }
      }
    }
    if (from == list.size()) {
      ++recovery.changed_since;
      continue;
    }
    // Changes follow one another; where the chain breaks, what comes after is not this card's.
    CardHistory history = now;
    for (std::size_t k = from; k < list.size(); ++k) {
      if (list[k]->before != history) break;
      history = list[k]->after;
    }
    apply(*header, history);
    ++recovery.brought_back;
  }
  return recovery;
}

}  // namespace vantro
