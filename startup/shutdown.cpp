#include "startup/shutdown.h"

#include "editions/edition.h"
#include "startup/context.h"
#include "startup/graphics_hooks.h"
#include "startup/ibm_screen.h"
#include "startup/program_exit.h"

namespace vantro {

void restore_screen(Context& ctx) {
  if (ctx.edition.machine_flags) {
    if (ctx.settings.ibm_video_flag) set_ibm_screen(ctx, 0);
    if (ctx.settings.pc98_graphics_flag) clear_graphics_screen(ctx);
    if (ctx.settings.pc98_console_flag) ctx.console.print("\033[>1l");
    ctx.console.show_cursor();
  }
  // The terminal goes back to the shell with mouse reporting off.
  if (ctx.settings.mouse_flag) ctx.machine.set_mouse_reporting(false);
}

void shutdown(Context& ctx, int status) {
  restore_screen(ctx);
  throw ProgramExit{status};
}

void end_with_message(Context& ctx, std::string_view message, int status) {
  ctx.machine.set_parting_message(message);
  shutdown(ctx, status);
}

}  // namespace vantro
