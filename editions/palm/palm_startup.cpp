#include "editions/palm/palm_startup.h"

#include "startup/startup_tables.h"

namespace vantro {

namespace {

// The palmtop knows one machine; the HP100 mode alone picks the label.
constexpr MachineLabel kLabels[] = {
    {kAnyValue, 0, Cp932Literal("ＤＯＳﾏｼﾝ       汎用")},
    {kAnyValue, 1, Cp932Literal("ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ   HP100  mode 1-1")},
    {kAnyValue, 2, Cp932Literal("ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ   HP100  mode 1-2")},
    {kAnyValue, 3, Cp932Literal("ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ   HP100  mode 2-1")},
    {kAnyValue, 4, Cp932Literal("ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ   HP100  mode 2-2")},
};

constexpr std::string_view kSelectionLines[] = {
    "    (  0  )  ＤＯＳﾏｼﾝ      汎用",
    "    (  1  )  ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ  HP100   mode 1-1",
    "    (  2  )  ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ  HP100   mode 1-2",
    "    (  3  )  ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ  HP100   mode 2-1",
    "    (  4  )  ﾋｭｰﾚｯﾄﾊﾟｯｶｰﾄﾞ  HP100   mode 2-2",
    "    ( ESC )  選択を中止して終了します。",
};

// Line 1 of the system file always holds machine type 3, the generic DOS machine.
constexpr MachineChoice kChoices[] = {
    {'0', 3, 0}, {'1', 3, 1}, {'2', 3, 2}, {'3', 3, 3}, {'4', 3, 4},
};

constexpr StartupTables kTables{
    .labels = kLabels,
    .selection_lines = kSelectionLines,
    .choices = kChoices,
    .max_hp100_mode = 4,
    .machine_flags = {},  // no machine type of the palmtop sets a flag
};

}  // namespace

const StartupTables& palm_startup_tables() { return kTables; }

}  // namespace vantro
