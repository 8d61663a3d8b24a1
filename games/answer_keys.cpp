#include "games/answer_keys.h"

#include <cstddef>

#include "run/context.h"
#include "run/edition.h"

namespace vantro {

namespace {

template <typename Entry>
const Entry& by_mode(std::span<const Entry> entries, int hp100_mode) {
  const auto mode = static_cast<std::size_t>(hp100_mode);
  return hp100_mode >= 0 && mode < entries.size() ? entries[mode] : entries[0];
}

}  // namespace

const AnswerLayout& answer_layout(const GameTables& tables, int hp100_mode) {
  return by_mode(tables.answer_layouts, hp100_mode);
}

const AnswerLayout& answer_layout(const Context& ctx) {
  return answer_layout(*ctx.edition.games, ctx.settings.hp100_mode);
}

std::optional<int> choice_of_key(const AnswerLayout& layout, int key) {
  for (std::size_t i = 0; i < layout.keys.size(); ++i) {
    if (layout.keys[i] == key) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

const RangeOptions& range_options(const Context& ctx) {
  return by_mode(ctx.edition.games->range_options, ctx.settings.hp100_mode);
}

}  // namespace vantro
