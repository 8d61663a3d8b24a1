#pragma once
// What start-up shows and stores differently in the two editions: the machine labels of the
// title screen, the machine selection screen and the range of the system file's values.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/cp932_literal.h"

namespace vantro {

// Matches every machine type, or every HP100 mode, in a MachineLabel.
inline constexpr int kAnyValue = -1;

// The label the title screen shows for a machine type and HP100 mode, in CP932 from the
// compiler: the first screen converts nothing.
struct MachineLabel {
  int machine_type = kAnyValue;
  int hp100_mode = kAnyValue;
  Cp932Literal text;
};

// One key of the machine selection screen and the values it stores in the system file.
struct MachineChoice {
  int key = 0;
  std::int16_t machine_type = 0;
  std::int16_t hp100_mode = 0;
};

// The console flags a machine type sets.
struct MachineFlags {
  bool pc98_console = false;
  bool pc98_graphics = false;
  bool ibm_video = false;
};

struct StartupTables {
  std::span<const MachineLabel> labels;               // the first matching entry is shown
  std::span<const std::string_view> selection_lines;  // under the selection screen's heading
  std::span<const MachineChoice> choices;
  std::int16_t max_hp100_mode = 0;  // a larger value in the system file reads as 0
  // Indexed by machine type; a type beyond it sets no flag (the palmtop's table is empty).
  std::span<const MachineFlags> machine_flags;
};

}  // namespace vantro
