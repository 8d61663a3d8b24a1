#pragma once

namespace vantro {

struct StartupTables;

// The desktop edition's machine labels and machine selection screen.
const StartupTables& desktop_startup_tables();

}  // namespace vantro
