#pragma once

namespace vantro {

struct StartupTables;

// The palmtop edition's machine labels and machine selection screen.
const StartupTables& palm_startup_tables();

}  // namespace vantro
