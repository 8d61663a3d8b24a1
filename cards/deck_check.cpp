#include "cards/deck_check.h"

#include <vector>

namespace vantro {

std::optional<DeckProblem> find_deck_problem(std::span<const HeaderRecord> headers) {
  using Kind = DeckProblem::Kind;
  std::vector<bool> seen(headers.size(), false);
  for (std::size_t p = 0; p < headers.size(); ++p) {
    const HeaderRecord& h = headers[p];
    const auto problem = [&](Kind kind, int value) {
      return DeckProblem{kind, static_cast<int>(p), h.card_number, value};
    };
    if (h.card_number >= headers.size()) return problem(Kind::card_number, 0);
    if (seen[h.card_number]) return problem(Kind::repeated_card, 0);
    seen[h.card_number] = true;
    if (h.level < 1 || h.level > 6) return problem(Kind::level, h.level);
    if (h.marker != kMarked && h.marker != kNotMarked) return problem(Kind::marker, h.marker);
  }
  return std::nullopt;
}

}  // namespace vantro
