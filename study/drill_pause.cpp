#include "console/text.h"
#include "run/context.h"
#include "study/drill.h"

namespace vantro {

void Drill::pause(Phase phase) {
  Console& console = ctx_.console;
  if (phase == Phase::question) {
    console.locate(6, 30);
    console.print(sjis("[ ＰＡＵＳＥ ]\n"));
    console.flush_keys();
  } else {
    console.flush_keys();
    console.locate(6, 30);
    console.print(sjis(" [ ＰＡＵＳＥ ]\n"));
  }
  for (;;) {
    const int key = console.read_key();
    if (key == 'R' || key == 'r') break;
  }
  console.locate(6, 20);
  console.clear_to_eol();
  // One step back, so that moving on shows the paused card once more.
  if (position_ > 0) --position_;
}

}  // namespace vantro
