#include "menus/main_menu.h"

#include "console/text.h"
#include "menus/menu_actions.h"
#include "menus/menu_input.h"
#include "menus/menu_tables.h"
#include "run/context.h"
#include "run/edition.h"

namespace vantro {

namespace {

constexpr Text kCardCountLine{
    "      〔   データ数は %4d 語。習熟レベル別の単語数は下記の通りです。 〕\n"};
constexpr Text kLevelCountLine{"         [１＝%4d][２＝%4d][３＝%4d][４＝%4d][５＝%4d][６＝%4d]"};

// The level counts stand on rows 11 and 12, where a reordering prints its progress line.
void print_level_counts(Context& ctx) {
  const LevelCounts& levels = ctx.level_counts;
  ctx.console.locate(11, 1);
  ctx.console.printf(sjis(kCardCountLine), static_cast<int>(ctx.settings.card_count));
  ctx.console.printf(sjis(kLevelCountLine), int{levels[0]}, int{levels[1]}, int{levels[2]},
                     int{levels[3]}, int{levels[4]}, int{levels[5]});
}

}  // namespace

MenuOutcome main_menu(Context& ctx) {
  const MenuLayout& layout = menu_layout(*ctx.edition.menus, ctx.settings.hp100_mode);
  ctx.console.clear_screen();
  print_menu_lines(ctx.console, layout.main_menu_lines);
  print_level_counts(ctx);
  const auto key = read_menu_key(ctx.console, layout.main_menu_keys, layout.extended_keys);
  return key ? run_menu_key(ctx, *key) : MenuOutcome::done;
}

}  // namespace vantro
