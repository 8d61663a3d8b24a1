#pragma once

namespace vantro {

struct Context;

// The orderly way out once the screen has been changed: undoes the machine-specific screen
// changes and ends the program with status 0 (throws ProgramExit).
[[noreturn]] void shutdown(Context& ctx);

}  // namespace vantro
