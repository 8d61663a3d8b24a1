#pragma once

namespace vantro {

struct HelpText;

// The desktop's user guide: eleven screens on what the system is, starting it, drilling, the
// machines, support, redistribution and the formats of the history and title list files.
const HelpText& desktop_help();

}  // namespace vantro
