#pragma once

namespace vantro {

struct Context;

// The flash-card drill from the resume position; j_direction: item 2 (with item 1) asks and
// item 3 answers, else the reverse. Returns when the user leaves with ESC.
void study_drill(Context& ctx, int n, bool j_direction);

}  // namespace vantro
