#include "menus/help.h"

#include "console/console.h"
#include "run/context.h"
#include "run/edition.h"

namespace vantro {

namespace {

void print_line(Console& console, const Text& line) {
  console.print(sjis(line));
  console.print("\n");
}

// Any key goes on; an extended key is two codes, so it answers two waits.
void wait_for_any_key(Console& console) { (void)console.get_key(); }

void show_screen(Console& console, const HelpScreen& screen) {
  console.clear_screen();
  print_line(console, screen.star_line);
  print_line(console, screen.section_title);
  for (std::size_t b = 0; b < screen.blocks.size(); ++b) {
    for (const Text& line : screen.blocks[b]) print_line(console, line);
    if (b + 1 < screen.blocks.size()) {
      print_line(console, kHelpContinuePrompt);
    } else {
      // The closing prompt keeps the cursor on its own row, so a full screen cannot scroll.
      console.print(sjis(kHelpClosingPrompt));
    }
    wait_for_any_key(console);
  }
}

}  // namespace

void show_help(Context& ctx) {
  if (ctx.edition.help == nullptr) return;
  for (const HelpScreen& screen : ctx.edition.help->screens) show_screen(ctx.console, screen);
}

}  // namespace vantro
