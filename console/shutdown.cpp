#include "console/shutdown.h"

#include "console/console.h"
#include "console/graphics_hooks.h"
#include "console/ibm_screen.h"
#include "console/program_exit.h"
#include "console/settings.h"

namespace vantro {

// Only machine types of the desktop edition set these flags, so the palmtop does nothing here.
void restore_screen(Console& console) {
  const Settings& settings = console.settings();
  if (settings.ibm_video_flag) set_ibm_screen(console, 0);
  if (settings.pc98_graphics_flag) clear_graphics_screen(console);
  if (settings.pc98_console_flag) console.print("\033[>1l");
  console.show_cursor();
  // The terminal goes back to the shell with mouse reporting off.
  if (settings.mouse_flag) console.machine().set_mouse_reporting(false);
}

void shutdown(Console& console, int status) {
  restore_screen(console);
  throw ProgramExit{status};
}

void end_with_message(Console& console, std::string_view message, int status) {
  console.machine().set_parting_message(message);
  shutdown(console, status);
}

}  // namespace vantro
