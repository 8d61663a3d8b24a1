#include "startup/machine_types.h"

#include "console/settings.h"
#include "startup/startup_tables.h"

namespace vantro {

MachineFlags machine_flags_of(const StartupTables& tables, int machine_type) {
  if (machine_type < 0 || static_cast<std::size_t>(machine_type) >= tables.machine_flags.size()) {
    return {};
  }
  return tables.machine_flags[static_cast<std::size_t>(machine_type)];
}

void apply_machine_flags(Settings& settings, const StartupTables& tables, int machine_type) {
  const MachineFlags flags = machine_flags_of(tables, machine_type);
  settings.pc98_console_flag = flags.pc98_console;
  settings.pc98_graphics_flag = flags.pc98_graphics;
  settings.ibm_video_flag = flags.ibm_video;
}

}  // namespace vantro
