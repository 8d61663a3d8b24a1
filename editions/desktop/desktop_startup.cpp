#include "editions/desktop/desktop_startup.h"

#include "startup/startup_tables.h"

namespace vantro {

namespace {

// Machine type 3 serves the HP100 too; only its label tells the modes apart.
constexpr MachineLabel kLabels[] = {
    {0, kAnyValue, Cp932Literal("ＮＥＣ  ＰＣ－９８０１標準機種, ＥＰＳＯＮ ２８６(９８互換機)")},
    {1, kAnyValue, Cp932Literal("ＮＥＣ　98LT, Handy 98, 98ﾓﾉｸﾛ, ＥＰＳＯＮ ２８６Ｌ(ﾗｯﾌﾟﾄｯﾌﾟ)")},
    {2, kAnyValue, Cp932Literal("EPSON   ＰＣクラブ, ＰＣ-286U/US/UX, その他 ＦＭ音源 搭載機種")},
    {3, 0, Cp932Literal("東  芝  J3100, DynaBook, 各種 ＡＸﾏｼﾝ, 及び その他のＤＯＳﾏｼﾝ")},
    {3, 1, Cp932Literal("ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ   HP100  mode 1")},
    {3, 2, Cp932Literal("ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ   HP100  mode 2")},
    {4, kAnyValue, Cp932Literal("ＩＢＭ  JX, 5499, PS/5530, PS/55ZSX, PS/5550, PS/5570, その他")},
};

constexpr std::string_view kSelectionLines[] = {
    "    (  0  )  ＮＥＣ  ＰＣ－９８０１標準機種, ＥＰＳＯＮ ２８６(９８互換機)",
    "    (  1  )  ＮＥＣ　98LT, Handy 98, 98ﾓﾉｸﾛ, ＥＰＳＯＮ ２８６Ｌ(ﾗｯﾌﾟﾄｯﾌﾟ)",
    "    (  2  )  EPSON   ＰＣクラブ, ＰＣ-286U/US/UX, その他 ＦＭ音源 搭載機種",
    "    (  3  )  東  芝  J3100, DynaBook, 各種 ＡＸﾏｼﾝ, 及び その他のＤＯＳﾏｼﾝ",
    "    (  4  )  ＩＢＭ  JX, 5499, PS/5530, PS/55ZSX, PS/5550, PS/5570, その他",
    "    (  5  )  ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ  HP100  mode 1",
    "    (  6  )  ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ  HP100  mode 2",
    "    ( ESC )  選択を中止して終了します。",
};

constexpr MachineChoice kChoices[] = {
    {'0', 0, 0}, {'1', 1, 0}, {'2', 2, 0}, {'3', 3, 0}, {'4', 4, 0}, {'5', 3, 1}, {'6', 3, 2},
};

// Indexed by machine type.
constexpr MachineFlags kMachineFlags[] = {
    {.pc98_console = true, .pc98_graphics = true},  // PC-9801 standard, EPSON 286
    {.pc98_console = true},                         // 98 laptops and monochrome models
    {.pc98_console = true, .pc98_graphics = true},  // EPSON PC club, FM sound models
    {},                                             // J3100, AX, other DOS machines, HP100
    {.ibm_video = true},                            // IBM JX and PS/55
};

constexpr StartupTables kTables{
    .labels = kLabels,
    .selection_lines = kSelectionLines,
    .choices = kChoices,
    .max_hp100_mode = 2,
    .machine_flags = kMachineFlags,
};

}  // namespace

const StartupTables& desktop_startup_tables() { return kTables; }

}  // namespace vantro
