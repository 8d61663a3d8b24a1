#include "menus/deck_change.h"

#include "cards/ordering.h"
#include "console/shutdown.h"
#include "console/text.h"
#include "run/context.h"

namespace vantro {

namespace {

constexpr std::string_view kGivenUp =
    "[ %s ] は元のままです。この回の学習の記録は保存できませんでした。";

}  // namespace

SaveOutcome save_in_registration_order(Context& ctx) {
  const int n = ctx.settings.card_count;
  ctx.console.clear_message_lines();
  // The history file is always written in registration order. A restore that fails has said
  // so and left the deck as it was; the save places each card by its card number anyway.
  restore_registration_order(ctx, n);
  ctx.console.clear_message_lines();
  return save_history(ctx, n);
}

MenuOutcome choose_another_history_file(Context& ctx) {
  if (save_in_registration_order(ctx) == SaveOutcome::failed) return MenuOutcome::done;
  ctx.settings.card_count = 0;
  return MenuOutcome::deck_closed;
}

void save_and_leave(Context& ctx) {
  const SaveOutcome saved = save_in_registration_order(ctx);
  if (saved == SaveOutcome::failed) return;
  ctx.console.clear_screen();
  if (saved == SaveOutcome::not_whole) {
    end_with_message(ctx.console, format_text(sjis(kGivenUp), ctx.deck_files.history.c_str()), 1);
  }
  shutdown(ctx.console);
}

}  // namespace vantro
