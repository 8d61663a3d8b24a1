#include "study/study_drill.h"

#include "run/context.h"
#include "run/edition.h"
#include "study/drill.h"
#include "study/instructions_page.h"

namespace vantro {

void study_drill(Context& ctx, int n, bool j_direction) {
  if (!ctx.work) return;
  ctx.console.clear_screen();
  if (ctx.edition.instructions_page) {
    show_instructions_page(ctx);
    ctx.console.clear_screen();
  }
  Drill drill(ctx, n, j_direction);
  drill.run();
}

}  // namespace vantro
