#include "program/entry.h"

#include <string>
#include <string_view>

#include "cards/log_shortfall_report.h"
#include "console/graphics_hooks.h"
#include "console/ibm_screen.h"
#include "console/program_exit.h"
#include "console/shutdown.h"
#include "console/text.h"
#include "menus/deck_change.h"
#include "menus/main_menu.h"
#include "platform/files.h"
#include "program/load_loop.h"
#include "run/context.h"
#include "run/edition.h"
#include "startup/flip_interval.h"
#include "startup/mouse_option.h"
#include "startup/title_screen.h"
#include "startup/work_drive.h"

namespace vantro {

namespace {

constexpr std::string_view kSavedOnSignal = "[ %s ] に学習の記録を保存して終了しました。";
constexpr std::string_view kSavedBesideOnSignal =
    "[ %s ] は書き換えられていたため、学習の記録を [ %s ] に保存して終了しました。\n"
    "二つを一つにするには: vantro-deck merge %s %s -o %s";
constexpr std::string_view kSavedNotSyncedOnSignal =
    "[ %s ] に学習の記録を書き込んで終了しましたが、未確定です。"
    "停電などがあると、この回の学習の記録が失われることがあります。";
constexpr std::string_view kNotSavedOnSignal =
    "[ %s ] に学習の記録を保存できませんでした。%s は元のままです。";
// A shell reports a process ended by signal n with status 128 + n.
constexpr int kSignalExitBase = 128;

// The machine-specific screen set-up and the mouse question; only the desktop edition has them.
void prepare_machine_screen(Context& ctx) {
  Console& console = ctx.console;
  const Settings& settings = ctx.settings;
  if (settings.ibm_video_flag) set_ibm_screen(ctx.console, 1);
  if (settings.pc98_graphics_flag) start_graphics_screen(ctx.console);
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
  // What a save killed midway left behind is of no use to anyone.
  remove_stale_temporaries(ctx.machine.files(), ctx.current_dir);
  ctx.console.print("\033[0m");
  ctx.console.clear_screen();
  title_screen(ctx);
  ctx.console.clear_screen();
  if (ctx.edition.machine_flags) prepare_machine_screen(ctx);
  work_drive_screen(ctx);
  if (ctx.settings.flip_interval == 0) flip_interval_screen(ctx);
  load_deck(ctx);
  for (;;) {
    if (main_menu(ctx) == MenuOutcome::deck_closed) load_deck(ctx);
    ctx.console.clear_screen();
  }
}

// A hangup or SIGTERM: the deck is saved as the sub menu's ESC saves it, and the program
// ends with the status of the signal. The signal is acted on at a wait, where the deck is
// whole. A wait during the save (its failure message) only ends it sooner.
int end_on_signal(Context& ctx, int signal) {
  std::string message;
  if (ctx.work) {
    const std::string& name = ctx.deck_files.history;
    message = format_text(sjis(kNotSavedOnSignal), name.c_str(), name.c_str());
    SaveOutcome outcome = SaveOutcome::failed;
    try {
      outcome = save_in_registration_order(ctx);
    } catch (const EndingSignal&) {
      outcome = SaveOutcome::failed;  // the wait of its failure message, cut short
    } catch (const ProgramExit&) {
      outcome = SaveOutcome::failed;
    }
    // A deck saved beside its history file is safe before its message waits for a key.
    if (ctx.saved_beside) {
      const char* beside = ctx.saved_beside->c_str();
      message = format_text(sjis(kSavedBesideOnSignal), name.c_str(), beside, name.c_str(), beside,
                            name.c_str());
    } else if (ctx.saved_not_synced) {
      // Written before its message waited for a key, which the signal cut short.
      message = format_text(sjis(kSavedNotSyncedOnSignal), name.c_str());
    } else if (outcome == SaveOutcome::saved || ctx.log_shortfall) {
      // A save that has something to say of the log is done before it waits for a key.
      message = format_text(sjis(kSavedOnSignal), name.c_str());
    }
    if (ctx.log_shortfall) message += "\n" + log_shortfall_parting(*ctx.log_shortfall);
  }
  restore_screen(ctx.console);
  if (!message.empty()) ctx.machine.set_parting_message(message);
  return kSignalExitBase + signal;
}

}  // namespace

int run_program(Machine& machine, const Edition& edition,
                const std::filesystem::path& current_dir) {
  Context ctx(machine, edition, current_dir);
  try {
    run_startup(ctx);
  } catch (const ProgramExit& exit) {
    // The break key is the user's own way out without saving: the session's answers go too.
    if (exit.status == kBreakExitStatus) ctx.review_log.discarded();
    return exit.status;
  } catch (const EndingSignal& ending) {
    return end_on_signal(ctx, ending.signal);
  }
}

}  // namespace vantro
