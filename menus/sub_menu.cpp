#include "menus/sub_menu.h"

#include "console/text.h"
#include "menus/menu_actions.h"
#include "menus/menu_input.h"
#include "menus/menu_tables.h"
#include "run/context.h"
#include "run/edition.h"

namespace vantro {

namespace {

constexpr int kReprintKey = 'U';

constexpr int upper_case(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

void print_second_page(Context& ctx, const MenuLayout& layout) {
  print_menu_lines(ctx.console, layout.sub_menu_second_page);
  ctx.console.printf(sjis(layout.sub_menu_exit_line), ctx.deck_files.history.c_str());
  ctx.console.print("\n");
  print_menu_lines(ctx.console, layout.sub_menu_closing);
}

// Two pages with a prompt between them; U at the last prompt prints both again below, and
// any other key there is pushed back so that the menu acts on it at once.
void print_two_pages(Context& ctx, const MenuLayout& layout) {
  Console& console = ctx.console;
  for (;;) {
    print_menu_lines(console, layout.sub_menu_first_page);
    console.print(sjis(layout.sub_menu_more_prompt));
    console.get_key();
    console.print("\n");
    print_second_page(ctx, layout);
    const int c = console.get_key();
    if (upper_case(c) != kReprintKey) {
      console.unget_key(c);
      return;
    }
  }
}

}  // namespace

MenuOutcome sub_menu(Context& ctx) {
  const MenuLayout& layout = menu_layout(*ctx.edition.menus, ctx.settings.hp100_mode);
  ctx.console.clear_screen();
  print_menu_lines(ctx.console, layout.sub_menu_heading);
  if (layout.sub_menu_more_prompt.utf8.empty()) {
    print_menu_lines(ctx.console, layout.sub_menu_first_page);
    print_second_page(ctx, layout);
  } else {
    print_two_pages(ctx, layout);
  }
  const auto key = read_menu_key(ctx.console, layout.sub_menu_keys, layout.extended_keys);
  return key ? run_menu_key(ctx, *key) : MenuOutcome::done;
}

}  // namespace vantro
