#include "card_format/deck_check.h"

#include <vector>

#include "card_format/history_line.h"

namespace vantro {

namespace {

// The first item of `text` a history line cannot carry (1 to 3), or 0.
int unfit_item(const TextRecord& text) {
  // An item without its terminator in the record is longer than its field allows.
  if (!item_fits_line(item_text(text.item1), kItem1Limit)) return 1;
  if (!item_fits_line(item_text(text.item2), kItem2Limit)) return 2;
  if (!item_fits_line(item_text(text.item3), kItem3Limit)) return 3;
  return 0;
}

}  // namespace

std::optional<DeckProblem> find_deck_problem(std::span<const HeaderRecord> headers,
                                             std::span<const TextRecord> texts) {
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
    // Saved, such an item would change or break its line, and the next load refuse the file.
    if (h.card_number >= texts.size()) return problem(Kind::card_number, 0);
    if (const int item = unfit_item(texts[h.card_number])) return problem(Kind::item, item);
  }
  return std::nullopt;
}

}  // namespace vantro
