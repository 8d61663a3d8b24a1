#include "startup/machine_selection.h"

#include "console/program_exit.h"
#include "console/text.h"
#include "run/context.h"
#include "run/edition.h"
#include "startup/machine_types.h"
#include "startup/startup_tables.h"
#include "startup/system_file.h"

namespace vantro {

namespace {

constexpr std::string_view kHeading =
    "        　  【  使用するコンピュータシステムを選択してください。 】 ";
constexpr int kKeyRow = 4;
constexpr int kKeyColumn = 8;

const MachineChoice* find_choice(const StartupTables& tables, int key) {
  for (const MachineChoice& choice : tables.choices) {
    if (choice.key == key) return &choice;
  }
  return nullptr;
}

const MachineChoice& read_choice(Context& ctx) {
  for (;;) {
    const int key = ctx.console.get_key();
    if (key == key::esc) {
      ctx.console.clear_screen();
      throw ProgramExit{0};
    }
    if (const MachineChoice* choice = find_choice(*ctx.edition.startup, key)) return *choice;
  }
}

}  // namespace

void machine_selection_screen(Context& ctx) {
  Console& console = ctx.console;
  console.clear_screen();
  console.print_banner();
  console.print(sjis(kHeading));
  console.print("\n\n");
  for (const std::string_view line : ctx.edition.startup->selection_lines) {
    console.print(sjis(line));
    console.print("\n");
  }
  console.locate(kKeyRow, kKeyColumn);

  const MachineChoice& choice = read_choice(ctx);
  ctx.settings.hp100_mode = choice.hp100_mode;
  apply_machine_flags(ctx.settings, *ctx.edition.startup, choice.machine_type);
  write_system_file(ctx.machine.files(), ctx.current_dir, {choice.machine_type, choice.hp100_mode});
}

}  // namespace vantro
