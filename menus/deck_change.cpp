#include "menus/deck_change.h"

#include <cstdint>
#include <numeric>

#include "cards/catalogue.h"
#include "cards/history_load.h"
#include "cards/history_save.h"
#include "cards/ordering.h"
#include "startup/context.h"
#include "startup/shutdown.h"

namespace vantro {

namespace {

// The history file is always written in registration order, whatever order the deck is in.
bool save_in_registration_order(Context& ctx) {
  const int n = ctx.settings.card_count;
  ctx.console.clear_message_lines();
  restore_registration_order(ctx, n);
  ctx.console.clear_message_lines();
  return save_history(ctx, n);
}

}  // namespace

void choose_another_history_file(Context& ctx) {
  if (!save_in_registration_order(ctx)) return;
  Settings& settings = ctx.settings;
  settings.card_count = 0;
  while (settings.card_count == 0) {
    ctx.console.clear_screen();
    ctx.console.print("\n");
    choose_data_file(ctx);
    settings.card_count = static_cast<std::int16_t>(load_history(ctx));
  }
  std::iota(ctx.card_order_table.begin(), ctx.card_order_table.begin() + settings.card_count,
            std::uint16_t{0});
  // The next drill or game must start on a card of the new deck.
  if (settings.resume_position >= settings.card_count) settings.resume_position = 0;
}

void save_and_leave(Context& ctx) {
  if (!save_in_registration_order(ctx)) return;
  ctx.console.clear_screen();
  shutdown(ctx);
}

}  // namespace vantro
