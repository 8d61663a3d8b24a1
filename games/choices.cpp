#include "games/choices.h"

#include <algorithm>

#include "records/work_files.h"

namespace vantro {

std::array<int, 5> choice_cards(int n, int card_count) {
  const auto following = [&](int ahead) { return (n + ahead) % card_count; };
  return {following(4), following(3), following(2), following(1), n};
}

FileStatus read_choices(WorkFiles& work, int n, std::span<const std::uint16_t, 5> permutation,
                        Choices& choices) {
  const std::array<int, 5> cards = choice_cards(n, work.card_count());
  // Card i of the reading order fills the slot of permutation entry 4 - i.
  for (std::size_t i = 0; i < cards.size(); ++i) {
    TextRecord text;
    if (FileStatus status = work.read_text(cards[i], text); !status.ok()) return status;
    choices.texts[permutation[4 - i]] = std::string(item_text(text.item3));
    if (i + 1 == cards.size()) choices.own = text;
  }
  choices.longest = 0;
  for (const std::string& text : choices.texts)
    choices.longest = std::max(choices.longest, text.size());
  return {};
}

}  // namespace vantro
