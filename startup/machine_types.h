#pragma once
// The console flags a machine type sets, from the edition's table of them.

namespace vantro {

struct MachineFlags;
struct Settings;
struct StartupTables;

inline constexpr int kMaxMachineType = 4;

// The flags of `machine_type` in the edition's table; a type it does not list sets none.
MachineFlags machine_flags_of(const StartupTables& tables, int machine_type);

// Sets the three flags of `settings` from the machine type.
void apply_machine_flags(Settings& settings, const StartupTables& tables, int machine_type);

}  // namespace vantro
