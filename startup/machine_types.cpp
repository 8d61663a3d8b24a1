#include "startup/machine_types.h"

#include <array>

#include "startup/settings.h"

namespace vantro {

namespace {

// Indexed by machine type.
constexpr std::array<MachineFlags, kMaxMachineType + 1> kMachineFlags = {{
    {.pc98_console = true, .pc98_graphics = true},  // PC-9801 standard, EPSON 286
    {.pc98_console = true},                         // 98 laptops and monochrome models
    {.pc98_console = true, .pc98_graphics = true},  // EPSON PC club, FM sound models
    {},                                             // J3100, AX, other DOS machines, HP100
    {.ibm_video = true},                            // IBM JX and PS/55
}};

}  // namespace

MachineFlags machine_flags_of(int machine_type) {
  if (machine_type < 0 || machine_type > kMaxMachineType) return {};
  return kMachineFlags[static_cast<std::size_t>(machine_type)];
}

void apply_machine_flags(Settings& settings, int machine_type) {
  const MachineFlags flags = machine_flags_of(machine_type);
  settings.pc98_console_flag = flags.pc98_console;
  settings.pc98_graphics_flag = flags.pc98_graphics;
  settings.ibm_video_flag = flags.ibm_video;
}

}  // namespace vantro
