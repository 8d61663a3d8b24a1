#pragma once
// The machine types of the desktop edition and the console flags each one sets.

#include <cstdint>

namespace vantro {

struct Settings;

inline constexpr int kMaxMachineType = 4;

struct MachineFlags {
  bool pc98_console = false;
  bool pc98_graphics = false;
  bool ibm_video = false;
};

// The flags of machine type 0..4; any other type sets none.
MachineFlags machine_flags_of(int machine_type);

// Sets the three flags of `settings` from the machine type.
void apply_machine_flags(Settings& settings, int machine_type);

}  // namespace vantro
