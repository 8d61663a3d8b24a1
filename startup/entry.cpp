#include "startup/entry.h"

#include "editions/edition.h"
#include "menus/main_menu.h"
#include "startup/context.h"
#include "startup/flip_interval.h"
#include "startup/graphics_hooks.h"
#include "startup/ibm_screen.h"
#include "startup/load_loop.h"
#include "startup/mouse_option.h"
#include "startup/program_exit.h"
#include "startup/title_screen.h"
#include "startup/work_drive.h"

namespace vantro {

namespace {

// The machine-specific screen set-up and the mouse question; only the desktop edition has them.
void prepare_machine_screen(Context& ctx) {
  Console& console = ctx.console;
  const Settings& settings = ctx.settings;
  if (settings.ibm_video_flag) set_ibm_screen(ctx, 1);
  if (settings.pc98_graphics_flag) start_graphics_screen(ctx);
  console.hide_cursor();
  if (settings.pc98_console_flag) console.print("\033[>1h");
  console.clear_screen();
  if (ctx.edition.mouse_option && (settings.ibm_video_flag || settings.pc98_console_flag)) {
    mouse_option_screen(ctx);
  }
  console.clear_screen();
}

[[noreturn]] void run_startup(Context& ctx) {
  ctx.settings.start_time = ctx.machine.calendar_seconds();
  ctx.console.print("\033[0m");
  ctx.console.clear_screen();
  title_screen(ctx);
  ctx.console.clear_screen();
  if (ctx.edition.machine_flags) prepare_machine_screen(ctx);
  work_drive_screen(ctx);
  if (ctx.settings.flip_interval == 0) flip_interval_screen(ctx);
  load_first_deck(ctx);
  for (;;) {
    main_menu(ctx);
    ctx.console.clear_screen();
  }
}

}  // namespace

int run_program(Machine& machine, const Edition& edition,
                const std::filesystem::path& current_dir) {
  Context ctx(machine, edition, current_dir);
  try {
    run_startup(ctx);
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}

}  // namespace vantro
