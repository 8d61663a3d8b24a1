#include "games/score_table.h"

#include <string>

#include "console/graphics_hooks.h"
#include "console/ibm_screen.h"
#include "console/sound_effects.h"
#include "games/name_editor.h"
#include "games/score_lines.h"
#include "games/score_record.h"
#include "games/score_title.h"
#include "run/context.h"
#include "run/edition.h"

namespace vantro {

namespace {

constexpr int kNameRow = 10;
constexpr int kNameColumn = 33;
constexpr std::uint8_t kTableBackground = 5;
constexpr std::uint8_t kUsualBackground = 1;
constexpr int kRedDots = 0;
constexpr int kBlueDots = 1;

// The machine-specific screen changes belong to the desktop edition's machine types alone.
bool ibm_screen(const Context& ctx) {
  return ctx.edition.machine_flags && ctx.settings.ibm_video_flag;
}
bool pc98_graphics(const Context& ctx) {
  return ctx.edition.machine_flags && ctx.settings.pc98_graphics_flag;
}

void hide_cursor(Context& ctx) {
  if (ctx.edition.machine_flags) ctx.console.hide_cursor();
}

// Every way out leaves the screen as the menus expect it.
void restore_screen_and_clear(Context& ctx) {
  if (ibm_screen(ctx)) set_ibm_screen(ctx.console, kUsualBackground);
  hide_cursor(ctx);
  if (pc98_graphics(ctx)) cboxfill(ctx.console, 0, 0, 79, 24, kBlueDots);
  ctx.console.clear_screen();
}

void show_table(Context& ctx, const std::string& title) {
  Console& console = ctx.console;
  console.clear_screen();
  console.print(score_table_heading(title));
  for (int k = 0; k < kShownRanks; ++k) {
    const ScoreEntry entry = read_entry(ctx.score_record, k);
    console.print(score_row(k, entry, ctx.machine.local_time(entry.time)));
  }
}

// The name entry and the recording of a score that goes into the table.
void record_entry(Context& ctx, const std::string& title, const ScoreFileRead& found,
                  const Placement& placement, const ScoreEntry& unnamed) {
  Console& console = ctx.console;
  console.locate(kNameRow, 1);
  if (ibm_screen(ctx)) high_score_melody(console);
  console.print(name_prompt());
  // The user must see where the name is typed; start-up hid the cursor on these machines.
  if (ctx.edition.machine_flags) console.show_cursor();
  std::string name;
  if (name_editor(console, static_cast<int>(kNameLimit), name, kNameColumn, kNameRow, "") ==
      kNameAbandoned) {
    return;
  }
  hide_cursor(ctx);
  const ScoreRecord before = ctx.score_record;
  ScoreEntry entry = unnamed;
  entry.name = name;
  insert_entry(ctx.score_record, placement, entry);
  if (!save_score_record(ctx, found)) {
    // What the run keeps is what the file holds.
    ctx.score_record = before;
    return;
  }
  show_table(ctx, title);
  console.print(recorded_notice());
  console.get_key();
}

}  // namespace

void score_table(Context& ctx, std::int32_t score, std::int64_t time) {
  Console& console = ctx.console;
  const std::string title = score_table_title(ctx);
  const ScoreFileRead found = read_score_file(ctx);
  if (ibm_screen(ctx)) set_ibm_screen(console, kTableBackground);
  if (pc98_graphics(ctx)) cboxfill(console, 0, 0, 79, 24, kRedDots);
  show_table(ctx, title);

  const Placement placement = place_score(ctx.score_record, score);
  console.print(player_line(score, placement));
  if (placement.in_table) {
    record_entry(ctx, title, found, placement, {score, {}, static_cast<std::uint32_t>(time)});
  } else {
    console.print(not_recorded_notice());
    console.get_key();
  }
  restore_screen_and_clear(ctx);
}

}  // namespace vantro
