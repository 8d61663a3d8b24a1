#pragma once

namespace vantro {

struct Context;

// The two pages that explain the drill's keys for the current flip mode and mouse setting,
// from the top of a cleared screen; each page waits for a key.
void show_instructions_page(Context& ctx);

}  // namespace vantro
