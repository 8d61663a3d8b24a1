#include "program/load_loop.h"

#include <algorithm>
#include <numeric>

#include "cards/catalogue.h"
#include "cards/history_load.h"
#include "run/context.h"

namespace vantro {

void load_deck(Context& ctx) {
  do {
    ctx.console.clear_screen();
    ctx.console.print("\n");
    choose_data_file(ctx);
    ctx.settings.card_count = static_cast<std::int16_t>(load_history(ctx));
  } while (ctx.settings.card_count == 0);
  const auto cards =
      static_cast<std::size_t>(std::clamp<int>(ctx.settings.card_count, 0, kMaxCards));
  std::iota(ctx.card_order_table.begin(), ctx.card_order_table.begin() + cards, std::uint16_t{0});
  // The next drill or game must start on a card of the new deck.
  if (ctx.settings.resume_position >= ctx.settings.card_count) ctx.settings.resume_position = 0;
}

}  // namespace vantro
