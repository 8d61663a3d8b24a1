#include "startup/title_screen.h"

#include <string>
#include <string_view>

#include "console/program_exit.h"
#include "platform/cp932_literal.h"
#include "run/context.h"
#include "run/edition.h"
#include "startup/machine_selection.h"
#include "startup/machine_types.h"
#include "startup/startup_tables.h"
#include "startup/system_file.h"

namespace vantro {

namespace {

// The title's texts are in CP932 from the compiler: the first screen converts none of them.
struct TitleItem {
  int row = 0;
  int column = 0;
  Cp932Literal text;
};

constexpr std::string_view kStarBorder = "§☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆★☆§";

constexpr TitleItem kTitleItems[] = {
    {1, 4, Cp932Literal(kStarBorder)},
    {2, 22, Cp932Literal("  記憶力増進トレーニングチューター")},
    {3, 17, Cp932Literal("  ********************************************")},
    {4, 20, Cp932Literal("  ルミナレクサス　電子暗記カードシステム")},
    {5, 17, Cp932Literal("  ********************************************")},
    {7, 27, Cp932Literal("  <<   現在の適合機種  >>")},
    {9, 12, Cp932Literal(" [ RET ] 実行開始  　[ ｽﾍﾟｰｽ ] 機種変更  　 [ ESC ] 終了")},
    {10, 4, Cp932Literal(kStarBorder)},
};

constexpr int kCreditRow = 6;
constexpr int kCreditColumn = 12;
constexpr int kLabelRow = 8;
constexpr int kLabelColumn = 7;
constexpr Cp932Literal kLabelOpen(" 【 ");
constexpr Cp932Literal kLabelClose(" 】");
constexpr Cp932Literal kCreditTail("   端末版");
constexpr Cp932Literal kFrameSide("§");
constexpr int kFrameFirstRow = 2;
constexpr int kFrameLastRow = 10;
constexpr int kFrameLeft = 4;
constexpr int kFrameRight = 76;
constexpr int kKeyRow = 9;
constexpr int kKeyColumn = 30;

bool matches(int wanted, int value) { return wanted == kAnyValue || wanted == value; }

std::string_view machine_label(const StartupTables& tables, const SystemFile& machine) {
  for (const MachineLabel& label : tables.labels) {
    if (matches(label.machine_type, machine.machine_type) &&
        matches(label.hp100_mode, machine.hp100_mode)) {
      return label.text.view();
    }
  }
  return {};
}

std::string credit_line(const Edition& edition) {
  std::string line = "   " + std::string(edition.program_name) + "  version " VANTRO_VERSION;
  line += kCreditTail.view();
  return line;
}

void draw_title(Context& ctx, const SystemFile& machine) {
  Console& console = ctx.console;
  for (const TitleItem& item : kTitleItems) {
    console.locate(item.row, item.column);
    console.print(item.text.view());
  }
  console.locate(kCreditRow, kCreditColumn);
  console.print(credit_line(ctx.edition));
  console.locate(kLabelRow, kLabelColumn);
  console.print(kLabelOpen.view());
  console.print(machine_label(*ctx.edition.startup, machine));
  console.print(kLabelClose.view());
  for (int row = kFrameFirstRow; row <= kFrameLastRow; ++row) {
    console.locate(row, kFrameLeft);
    console.print(kFrameSide.view());
    console.locate(row, kFrameRight);
    console.print(kFrameSide.view());
  }
  console.locate(kKeyRow, kKeyColumn);
}

}  // namespace

void title_screen(Context& ctx) {
  const StartupTables& tables = *ctx.edition.startup;
  const SystemFile machine =
      read_system_file(ctx.machine.files(), ctx.current_dir, tables.max_hp100_mode);
  ctx.settings.hp100_mode = static_cast<std::int16_t>(machine.hp100_mode);
  apply_machine_flags(ctx.settings, tables, machine.machine_type);

  draw_title(ctx, machine);
  for (;;) {
    switch (ctx.console.get_key()) {
      case key::ret:
        return;
      case key::space:
        machine_selection_screen(ctx);
        return;
      case key::esc:
        ctx.console.clear_screen();
        throw ProgramExit{0};
      default:
        break;
    }
  }
}

}  // namespace vantro
