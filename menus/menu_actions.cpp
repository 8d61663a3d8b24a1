#include "menus/menu_actions.h"

#include "cards/listings.h"
#include "cards/ordering.h"
#include "cards/sort_deck.h"
#include "games/challenge_game.h"
#include "games/diagnosis_game.h"
#include "menus/deck_change.h"
#include "menus/help.h"
#include "menus/sub_menu.h"
#include "run/context.h"
#include "startup/flip_interval.h"
#include "study/study_drill.h"

namespace vantro {

namespace {

using ActionFunction = MenuOutcome (*)(Context&);

// Most actions leave the deck loaded.
template <void (*Action)(Context&)>
MenuOutcome keeping_the_deck(Context& ctx) {
  Action(ctx);
  return MenuOutcome::done;
}

struct ActionEntry {
  MenuAction action;
  ActionFunction run;
};

int card_count(const Context& ctx) { return ctx.settings.card_count; }

void shuffle(Context& ctx) {
  ctx.console.clear_message_lines();
  shuffle_deck(ctx, card_count(ctx));
}

template <int Selector>
void sort(Context& ctx) {
  ctx.console.clear_message_lines();
  sort_deck(ctx, card_count(ctx), Selector);
}

void challenge(Context& ctx) { challenge_game(ctx, card_count(ctx)); }

void study_j(Context& ctx) { study_drill(ctx, card_count(ctx), true); }
void study_e(Context& ctx) { study_drill(ctx, card_count(ctx), false); }

void bilingual_listing(Context& ctx) {
  ctx.console.clear_message_lines();
  export_bilingual_listing(ctx, card_count(ctx));
}

void full_listing(Context& ctx) {
  ctx.console.clear_message_lines();
  export_full_listing(ctx, card_count(ctx));
}

void restore_order(Context& ctx) {
  ctx.console.clear_message_lines();
  restore_registration_order(ctx, card_count(ctx));
}

// ESC on the flip interval screen leaves the program, and leaving always saves first.
void flip_interval(Context& ctx) {
  if (!ask_flip_interval(ctx)) save_and_leave(ctx);
}

void clear_all_markers(Context& ctx) {
  ctx.console.clear_message_lines();
  clear_markers(ctx, card_count(ctx));
}

// A game on a deck whose old markers stayed would mark more than its misses.
void diagnosis(Context& ctx) {
  ctx.console.clear_message_lines();
  if (clear_markers(ctx, card_count(ctx))) diagnosis_game(ctx, card_count(ctx));
}

void nothing(Context&) {}

constexpr ActionEntry kActions[] = {
    {MenuAction::challenge_game, keeping_the_deck<challenge>},
    {MenuAction::sub_menu, sub_menu},
    {MenuAction::help, keeping_the_deck<show_help>},
    {MenuAction::shuffle, keeping_the_deck<shuffle>},
    {MenuAction::sort_level6_last, keeping_the_deck<sort<5>>},
    {MenuAction::sort_oldest_first, keeping_the_deck<sort<1>>},
    {MenuAction::sort_fewest_reviews, keeping_the_deck<sort<2>>},
    {MenuAction::sort_lowest_level, keeping_the_deck<sort<3>>},
    {MenuAction::sort_marked_first, keeping_the_deck<sort<4>>},
    {MenuAction::sort_newest_first, keeping_the_deck<sort<6>>},
    {MenuAction::diagnosis_game, keeping_the_deck<diagnosis>},
    {MenuAction::study_j_direction, keeping_the_deck<study_j>},
    {MenuAction::study_e_direction, keeping_the_deck<study_e>},
    {MenuAction::bilingual_listing, keeping_the_deck<bilingual_listing>},
    {MenuAction::full_listing, keeping_the_deck<full_listing>},
    {MenuAction::restore_order, keeping_the_deck<restore_order>},
    {MenuAction::flip_interval, keeping_the_deck<flip_interval>},
    {MenuAction::choose_another_file, choose_another_history_file},
    {MenuAction::clear_markers, keeping_the_deck<clear_all_markers>},
    {MenuAction::save_and_leave, keeping_the_deck<save_and_leave>},
    {MenuAction::back_to_main_menu, keeping_the_deck<nothing>},
};

}  // namespace

MenuOutcome run_menu_key(Context& ctx, const MenuKey& key) {
  MenuOutcome outcome = MenuOutcome::done;
  for (const ActionEntry& entry : kActions) {
    if (entry.action == key.action) {
      outcome = entry.run(ctx);
      break;
    }
  }
  if (key.resets_resume_position) ctx.settings.resume_position = 0;
  return outcome;
}

}  // namespace vantro
